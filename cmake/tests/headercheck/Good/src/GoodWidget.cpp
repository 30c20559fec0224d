#include <good/GoodWidget.h>
