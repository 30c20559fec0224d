#include <bad/Bytes.h>
