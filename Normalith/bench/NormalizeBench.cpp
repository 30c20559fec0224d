// Sentences per second through the entry, with each language's tables built once.
#include <normalith/Normalith.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times the library's normalize call over fixed lists of sentences and reports sentences per
// second. Each benchmark function hands normalizeAll one list and a language code. The last one
// joins the Chinese, Japanese and Korean lists and passes "auto", so its figure includes detecting
// the language. The lists are constants that no benchmark changes, so the benchmarks can run alone
// or in any order. Changing a sentence changes the work measured, so figures compare only between
// runs over the same lists.
const std::vector<std::string> chinese = {
    "我们星期三下午三点半在会议室开会",        "这个项目大概需要三四十万的预算",
    "二零二三年五月六日我们去了四川旅游",      "他的体温是三十七点五摄氏度",
    "今天的气温比昨天高了五度",                "这台电脑的价格是五千九百九十九元",
    "我第一次来北京的时候才十二岁",            "会议改到明天上午九点半",
    "百分之五十的同学都通过了考试",            "每小时一百二十公里是这条路的限速",
    "这本书一共有三百二十页",                  "我们一起去吃饭吧",
    "他花了五十美元买了一件衣服",              "三分之一的人选择了第二个方案",
    "这件事情十分重要，请一定记住",            "火车晚上八点零五分到站",
    "我家离公司大概十六七公里",                "今年是二零二四年",
    "第十一次会议将在下个月举行",              "这个袋子重五千克",
};

// 円高 (a strong yen) puts the yen character where no amount stands before it, so the list also
// times a mark that leads to no price.
const std::vector<std::string> japanese = {
    "会議は三時十五分から始まります",          "このりんごは一つ百五十円です",
    "午前九時半に駅で会いましょう",            "二〇二三年五月六日に東京へ行きました",
    "チケットは一万五千円でした",              "第一回の会議は来週です",
    "毎日八時間働いています",                  "三十七点五度の熱があります",
    "円高が続いています",                      "五百円玉を拾いました",
    "十二時に昼ご飯を食べます",                "この本は三百二十ページあります",
    "明日の午後二時に来てください",            "一時間ぐらい待ちました",
    "彼は二十五歳です",                        "百分之五十ではなく半分です",
    "部屋は三階にあります",                    "新幹線は六時四十分に出発します",
    "全部で二千四百円になります",              "今日は二〇二四年一月一日です",
};

// Some numeral syllables here sit inside ordinary words: 열심히 starts with 열 (ten), 세월 with 세
// (three) and 백두산 with 백 (hundred).
const std::vector<std::string> korean = {
    "이천이십사년 삼월 오일에 만나요",         "세 시 삼십 분에 회의가 있어요",
    "열한 시 오 분에 출발합니다",              "오후 세 시에 전화할게요",
    "사과 세 개 주세요",                       "열두 개를 샀어요",
    "스물다섯 살이에요",                       "삼천 원입니다",
    "커피 한 잔 주세요",                       "학생이 스무 명 있어요",
    "열심히 공부하세요",                       "공원에서 산책했어요",
    "책 두 권을 읽었어요",                     "이천오백 원짜리 빵이에요",
    "세월이 빠르네요",                         "다섯 시에 끝나요",
    "고양이 네 마리가 있어요",                 "천천히 말해 주세요",
    "일 원도 없어요",                          "백두산에 가고 싶어요",
};

// In "un livre neuf" the last word means new, not nine, and the closing sentence holds no number,
// so text with nothing to convert is timed too.
const std::vector<std::string> french = {
    "j'ai payé vingt euros pour le repas",      "Total : quatre-vingt-dix-sept euros",
    "le billet coûte cinq dollars",              "on se retrouve à quatorze heures trente",
    "le train part à trois heures et demie",     "rendez-vous à deux heures moins le quart",
    "le cinq mars deux mille vingt",             "nous partons le premier mai",
    "il y avait deux cent mille personnes",      "soixante et onze ans et toujours en forme",
    "la ville compte un million deux cent mille habitants", "elle a vingt et un ans",
    "trois heures vingt-cinq de retard",         "il est trois heures",
    "mille deux cents mètres de dénivelé",       "deux et trois font cinq",
    "un livre neuf sur la table",                "le quinze juillet nous fêterons",
    "j'ai lu quatre-vingts pages",               "rien à convertir dans cette phrase",
};

// "sei" is a verb in "tu sei molto gentile" though it also means six, and "settembre" begins with
// "sette", seven.
const std::vector<std::string> italian = {
    "sono le tre e mezza",                       "ci vediamo alle tre e mezza",
    "il biglietto costa cento euro",             "ho pagato dieci dollari",
    "ore quindici in stazione",                  "il viaggio dura tre ore",
    "l'una e un quarto",                         "le due meno un quarto",
    "il primo maggio è festa",                   "il cinque marzo duemilaventi",
    "siamo nel duemilaventi",                    "due milioni trecentomila abitanti",
    "ho ventitré anni",                          "centoventi chilometri all'ora",
    "milleduecento metri",                       "trenta e due",
    "tu sei molto gentile",                      "il vento soffia a settembre",
    "tre quattro cinque",                        "niente da convertire in questa frase",
};

// Numbers come both as one word (veintidós) and spread over several (treinta y dos).
const std::vector<std::string> spanish = {
    "a las tres y media",                        "la una menos cuarto",
    "las diez y cinco de la mañana",             "cuesta veinte euros",
    "pagué veinte dólares",                      "el viaje dura dos horas",
    "una hora de espera",                        "el primero de mayo",
    "cinco de mayo de dos mil veinte",           "cinco de mayo dos mil",
    "nació en mil novecientos noventa y nueve",  "treinta y dos grados",
    "ciento veinte kilómetros",                  "doscientos mil habitantes",
    "dos billones de dólares",                   "uno y dos",
    "veintidós personas",                        "dos más tres",
    "un millón de gracias",                      "nada que convertir en esta frase",
};

// One iteration is a pass over the whole list, so the rate is an average in which slow sentences
// weigh more. The list is borrowed and must outlive the call.
void normalizeAll(benchmark::State& state, const std::vector<std::string>& sentences, const char* language) {
    // An untimed pass does the first-use work, such as building the language's tables, before the
    // clock starts; otherwise the first iteration would carry it.
    for (const auto& sentence : sentences) benchmark::DoNotOptimize(normalith::Normalith::normalize(sentence, language));
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a call whose result is not used.
        for (const auto& sentence : sentences) benchmark::DoNotOptimize(normalith::Normalith::normalize(sentence, language));
    }
    // Items are sentences, not passes: 1000 iterations over 20 sentences count as 20000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sentences.size()));
}

// Gives 60 sentences, 20 of each language, in blocks by language.
std::vector<std::string> mixed() {
    std::vector<std::string> all = chinese;
    all.insert(all.end(), japanese.begin(), japanese.end());
    all.insert(all.end(), korean.begin(), korean.end());
    return all;
}

void BM_NormalizeChinese(benchmark::State& state) { normalizeAll(state, chinese, "zh"); }
void BM_NormalizeJapanese(benchmark::State& state) { normalizeAll(state, japanese, "ja"); }
void BM_NormalizeKorean(benchmark::State& state) { normalizeAll(state, korean, "ko"); }
void BM_NormalizeFrench(benchmark::State& state) { normalizeAll(state, french, "fr"); }
void BM_NormalizeItalian(benchmark::State& state) { normalizeAll(state, italian, "it"); }
void BM_NormalizeSpanish(benchmark::State& state) { normalizeAll(state, spanish, "es"); }
// mixed() runs once, outside the timed loop, and its temporary lives until normalizeAll returns,
// so the reference stays valid.
void BM_NormalizeDetected(benchmark::State& state) { normalizeAll(state, mixed(), "auto"); }

}  // namespace

// Registration runs during static initialisation; the functions themselves run later, from the
// benchmark main, when the lists above are built.
BENCHMARK(BM_NormalizeChinese);
BENCHMARK(BM_NormalizeJapanese);
BENCHMARK(BM_NormalizeKorean);
BENCHMARK(BM_NormalizeFrench);
BENCHMARK(BM_NormalizeItalian);
BENCHMARK(BM_NormalizeSpanish);
BENCHMARK(BM_NormalizeDetected);
