// The vocabulary of barcode options: one name, its value fetched from the
// tokenizer when it takes one, converted, checked and stored in one field.
#include "BarcodeOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Barcode.h"
#include "RecordField.h"
#include "SetterSteps.h"
#include "Trace.h"
#include "Util.h"

namespace Settings {

// What a reader function works with while one option is handled: the settings to change, the
// parser that holds the next value, the name as it was matched, and a scratch text for the value.
// Settings, parser and name are references, so a context must not outlive the ParseSingleArgument
// call that fills it.
struct OptionContext {
    BarcodeSettings& settings;
    Parser::ArgumentParser& parser;
    const std::string& name;
    std::string value;

    // Fetches the value into a field or the value text; false after the
    // missing-value message.
    bool Fetch(std::string& target)
    {
        // Fetching and reporting are tied together, so a reader that gets false has nothing left
        // to print and returns c_nResultNoData. That code keeps a missing value apart from a
        // refused one, which gives BCE_INVALID_PARAMETER.
        if (parser.GetNextValue(target) == BCE_OK) return true;
        settings.PrintMissingValue(name);
        return false;
    }
    // For values that are converted or checked first: the text waits in the scratch member, where
    // RefuseValue can quote it. Plain texts go straight into their field through the other
    // overload.
    bool Fetch() { return Fetch(value); }
    // Needs no context, because a keyword's message is a whole sentence that lists the allowed
    // words. The messages of numbers and letters end in a colon instead and go through
    // RefuseValue, which adds the printable form of the text.
    static BCRESULT Refuse(const std::string& line)
    {
        Trace::g_trace().WriteLnExt(line, Trace::c_eTraceLevelError);
        return BCE_INVALID_PARAMETER;
    }
    BCRESULT RefuseValue(const char* prefix) const { return Refuse(prefix + Utilities::Printable(value)); }
};

namespace {

using S = BarcodeSettings;

using namespace Fields;
using Barcode::Fail;
using Barcode::LogCall;
using Barcode::Switch;
using Barcode::Thousandths;

// The check beside the range. It needs number and text, because a conversion gives 0 for a typed
// zero as well as for a text that is no number: Test::Zero takes a 0 only if IsNull accepts the
// text, Test::NonZero takes no 0 at all, and Test::None leaves the decision to the range.
bool Passes(Test test, double number, const std::string& text)
{
    switch (test) {
    case Test::None: return true;
    case Test::Zero: return number != 0.0 || Utilities::IsNull(text);
    case Test::NonZero: return number != 0.0;
    case Test::Valid: return Utilities::IsValid(number, text);
    case Test::NotNegative: return number >= 0.0;
    case Test::Positive: return number > 0.0;
    // The remainder is 1 for 7 and 0 for 8. A negative even number gives -0.0, which equals 0.0
    // and passes as well.
    case Test::Even: return std::fmod(number, 2.0) == 0.0;
    }
    // Reached by a test without a case above, which thereby refuses each number instead of letting
    // it through.
    return false;
}

// For a text or a single character these two overloads are preferred to the template below, so
// both pass through Printable. Numbers, flags and enums fall to the template and are written by
// ToString.
std::string DumpText(const std::string& value) { return Utilities::Printable(value); }
std::string DumpText(char value) { return Utilities::Printable(std::string(1, value)); }
template <typename T>
std::string DumpText(const T& value)
{
    return Utilities::ToString(value);
}

// One instance exists for each field type F, so the table can keep a plain function pointer and a
// caller gets the text without knowing the type of the field.
template <class F>
std::string Show(const S& s)
{
    return DumpText(F::Of(s));
}

template <class F>
void Reset(S& s, const OptionValue& v)
{
    using T = FieldType<F>;
    // A row without initialText clears the field; the test keeps a null pointer from being
    // assigned to a std::string, which would be undefined.
    if constexpr (std::is_same_v<T, std::string>)
        F::Of(s) = v.initialText ? v.initialText : "";
    else if constexpr (std::is_enum_v<T>)
        F::Of(s) = static_cast<T>(static_cast<long long>(v.initial));
    else
        F::Of(s) = static_cast<T>(v.initial);
}

// A keyword: upper-cased (unless told otherwise) and compared whole; a
// refused one leaves the field as it was.
template <class F>
BCRESULT ReadKeyword(OptionContext& c, const OptionValue& v)
{
    if (!c.Fetch()) return c_nResultNoData;
    // The words in the choice lists are capitals, so this is what lets "pdf" match "PDF". The text
    // itself is changed, and only --rot switches this off, its words being digits.
    if (v.upper) Utilities::ToUpper(c.value);
    const Choice* choice = FindChoice(c.value, v.choices, v.choiceCount);
    if (!choice) return OptionContext::Refuse(v.message);
    // A Choice holds a plain number that is cast to the type of the field here, so one list can
    // serve several types: "ON" is 1 and becomes true in m_bMustFit but stays 1 in m_nAutoCorrect.
    F::Of(c.settings) = static_cast<FieldType<F>>(choice->value);
    return BCE_OK;
}

// An integer: converted as atoi converts.
template <class F>
BCRESULT ReadInteger(OptionContext& c, const OptionValue& v)
{
    if (!c.Fetch()) return c_nResultNoData;
    // A text that does not start with a number gives 0 and no error, so only the range and the
    // test below can catch it.
    const int number = Utilities::AtoI(c.value);
    // Both bounds belong to the range. A row that names none gets INT_MIN and INT_MAX, which let
    // each int through and leave the decision to the test.
    const bool inRange = number >= v.low && number <= v.high;
    const bool pass = inRange && Passes(v.test, number, c.value);
    // Refused::Stored writes the number even if it is refused, Refused::Kept only if it passed. So
    // --PDFrows=200 returns an error with 200 in the field, while --QRversion=41 returns an error
    // and the former version is still there.
    if (v.refused == Refused::Stored || pass) F::Of(c.settings) = static_cast<FieldType<F>>(number);
    if (pass) return BCE_OK;
    // The second message is used only for a number inside the range, so the text names the
    // condition that failed. --RSSseg=7 lies in 2..22 but is odd and gets the line about even
    // numbers; --RSSseg=24 is even but too large and gets the general one.
    return c.RefuseValue(inRange && v.testMessage ? v.testMessage : v.message);
}

// A real number: stored first, then tested, so that a refused number stays
// in its field. A number no length can be (nan, inf, beyond a kilometre) is
// refused by every test, before it overflows the integers the library
// takes.
template <class F>
BCRESULT ReadReal(OptionContext& c, const OptionValue& v)
{
    if (!c.Fetch()) return c_nResultNoData;
    double& field = F::Of(c.settings);
    field = Utilities::AtoF(c.value);
    // The order matters for nan: it differs from 0.0, so Test::Zero alone would let it pass, and
    // Test::None passes anything. IsReasonable has to hold first, whatever test the row names.
    if (Utilities::IsReasonable(field) && Passes(v.test, field, c.value)) return BCE_OK;
    return c.RefuseValue(v.message);
}

// A percentage given as a real, cut toward zero; no bound here, the library
// takes what it can. Beyond the integers it stops at their ends.
template <class F>
BCRESULT ReadPercent(OptionContext& c, const OptionValue& v)
{
    if (!c.Fetch()) return c_nResultNoData;
    // Cut while still a double, where a large number cannot overflow: 45.9 becomes 45 and -3.7
    // becomes -3.
    const double number = std::trunc(Utilities::AtoF(c.value));
    int& field = F::Of(c.settings);
    // The order of the cases is needed. A nan compares false with both ends and would reach the
    // cast, and casting nan or a number outside the int range is undefined. So nan becomes 0, 1e12
    // becomes INT_MAX, and only a number between the ends is cast.
    field = std::isnan(number)  ? 0
            : number <= INT_MIN ? INT_MIN
            : number >= INT_MAX ? INT_MAX
                                : static_cast<int>(number);
    // The test is fixed here, whatever the row says, and looks at the stored int, not at the real
    // number. A nan has become 0 by now and passes only if IsNull accepts its text.
    return Passes(Test::Zero, field, c.value) ? BCE_OK : c.RefuseValue(v.message);
}

// A letter: the first character of the value, A to Z only, not upper-cased.
// An empty value has no letter and changes nothing.
template <class F>
BCRESULT ReadLetter(OptionContext& c, const OptionValue& v)
{
    if (!c.Fetch()) return c_nResultNoData;
    if (c.value.empty()) return c.RefuseValue(v.message);
    // Stored before it is checked, as with the real numbers: "b" is refused but stays in the
    // field. Only the first character counts, so "AB" is taken as A without a message.
    F::Of(c.settings) = c.value[0];
    return c.value[0] >= 'A' && c.value[0] <= 'Z' ? BCE_OK : c.RefuseValue(v.message);
}

// The parser writes directly into the field; nothing is converted or checked, so the only possible
// failure is a missing value. The steps of the rows built with Text treat an empty text as not
// set.
template <class F>
BCRESULT ReadText(OptionContext& c, const OptionValue&)
{
    return c.Fetch(F::Of(c.settings)) ? BCE_OK : c_nResultNoData;
}

// A text with the companion field that marks it given; after a missing
// value the companion keeps its former value.
template <class F, class Mark>
BCRESULT ReadGiven(OptionContext& c, const OptionValue&)
{
    if (!c.Fetch(F::Of(c.settings))) return c_nResultNoData;
    // With the mark, a text given as empty can be told from one that was not given. The steps in
    // this file look at the text alone, so the mark matters only to other readers of the settings.
    Mark::Of(c.settings) = 1;
    return BCE_OK;
}

// Takes nothing from the parser: it writes the same two fields as ReadGiven, but with a fixed
// text. --PDFauto therefore leaves what --PDFratio=auto leaves, and if both --PDFratio and
// --PDFauto are given, the later one decides.
template <class F, class Mark>
BCRESULT ReadPreset(OptionContext& c, const OptionValue& v)
{
    F::Of(c.settings) = v.preset;
    Mark::Of(c.settings) = 1;
    return BCE_OK;
}

// Fetches nothing, so a flag does not use up the argument that follows it. The row's constant goes
// into the field: 1 unless the row names another, as --remove does. Giving a flag twice changes
// nothing more.
template <class F>
BCRESULT ReadFlag(OptionContext& c, const OptionValue& v)
{
    F::Of(c.settings) = static_cast<FieldType<F>>(v.constant);
    return BCE_OK;
}

// Asks the parser directly instead of using Fetch, because here the message about a missing value
// can be switched off by m_bNoDataMessageOff. The returned code is the same with and without the
// message.
BCRESULT ReadData(OptionContext& c, const OptionValue&)
{
    S& s = c.settings;
    if (c.parser.GetNextValue(s.m_sData) == BCE_OK) return BCE_OK;
    if (!s.m_bNoDataMessageOff) s.PrintMissingValue(c.name);
    return c_nResultNoData;
}

// Only the file name is handled here. The work is done by the member of the same name in the
// settings, whose result is passed on unchanged, so its errors reach the caller of
// ParseSingleArgument.
BCRESULT ReadDataFile(OptionContext& c, const OptionValue&)
{
    return c.Fetch() ? c.settings.ReadDataFile(c.value) : c_nResultNoData;
}

// Built like ReadDataFile: a missing file name ends here with c_nResultNoData, while the result of
// reading the file is passed on as it is.
BCRESULT ReadBarcodeFile(OptionContext& c, const OptionValue&)
{
    return c.Fetch() ? c.settings.ReadBarcodeFile(c.value) : c_nResultNoData;
}

BCRESULT ReadImageFormat(OptionContext& c, const OptionValue&)
{
    S& s = c.settings;
    if (!c.Fetch(s.m_sImageFormat)) return c_nResultNoData;
    // Naming an image format asks for image output only while no output format is chosen. An
    // explicit --format=PS wins in either order: given first, the field is no longer None here;
    // given later, ReadKeyword overwrites the value set here. The name of the image format itself
    // is not checked.
    if (s.m_eOutputFormat == c_eOutputFormatNone) s.m_eOutputFormat = c_eOutputFormatImage;
    return BCE_OK;
}

// The kinds of value, each with the field it keeps.
template <class F, size_t n>
OptionValue Keyword(F, const Choice (&choices)[n], const char* message, bool upper = true)
{
    // The unnamed F argument is there for its type alone, which picks reader, show and reset
    // together, so the three cannot point at different fields. The choices are kept by pointer;
    // the list must therefore live as long as the table, as the constant arrays below do. Their
    // length is deduced.
    return {.read = &ReadKeyword<F>,
            .show = &Show<F>, .reset = &Reset<F>,
            .message = message,
            .choices = choices,
            .choiceCount = n,
            .upper = upper};
}
template <class F>
OptionValue Integer(F, const char* message, Test test, int low = INT_MIN, int high = INT_MAX,
                    Refused refused = Refused::Stored)
{
    // Designated initializers have to follow the order of the members in OptionValue, and a member
    // not named here keeps the default it has there. This holds for each of the builders that
    // follow.
    return {.read = &ReadInteger<F>,
            .show = &Show<F>, .reset = &Reset<F>,
            .message = message,
            .test = test,
            .low = low,
            .high = high,
            .refused = refused};
}
// An even integer of a range; an odd one is refused with a line that says so.
template <class F>
OptionValue EvenInteger(F field, const char* message, const char* oddMessage, int low, int high)
{
    // Range and test do the work as for any integer; the added text merely lets ReadInteger tell
    // an odd number from one outside the range.
    OptionValue v = Integer(field, message, Test::Even, low, high);
    v.testMessage = oddMessage;
    return v;
}
template <class F>
OptionValue Real(F, const char* message, Test test)
{
    // No bounds can be given for a real number: the row chooses a test, and ReadReal adds the
    // limit of IsReasonable.
    return {.read = &ReadReal<F>, .show = &Show<F>, .reset = &Reset<F>, .message = message, .test = test};
}
template <class F>
OptionValue Percent(F, const char* message)
{
    // Names no test, since ReadPercent applies its own and would not look at one set here.
    return {.read = &ReadPercent<F>, .show = &Show<F>, .reset = &Reset<F>, .message = message};
}
template <class F>
OptionValue Letter(F, const char* message)
{
    return {.read = &ReadLetter<F>, .show = &Show<F>, .reset = &Reset<F>, .message = message};
}
template <class F>
OptionValue Text(F)
{
    // Without a message, because the only thing ReadText reports is a missing value, and Fetch has
    // the words for that.
    return {.read = &ReadText<F>, .show = &Show<F>, .reset = &Reset<F>};
}
template <class F, class Mark>
OptionValue Given(F, Mark)
{
    // Show and reset are tied to the text. The companion field is written by the reader only; this
    // row neither shows nor resets it.
    return {.read = &ReadGiven<F, Mark>, .show = &Show<F>, .reset = &Reset<F>};
}
template <class F, class Mark>
OptionValue Preset(F, Mark, const char* text)
{
    // Shares its field with the row of the typed text, so show and reset here reach the same text
    // as they do there.
    return {.read = &ReadPreset<F, Mark>, .show = &Show<F>, .reset = &Reset<F>, .preset = text};
}
template <class F>
OptionValue Flag(F, int constant = 1)
{
    return {.read = &ReadFlag<F>, .show = &Show<F>, .reset = &Reset<F>, .constant = constant};
}
// The value with its field's default.
template <typename V>
OptionValue Initial(V value, OptionValue v)
{
    // Puts the row on the list of BarcodeOptionDefaults. Where two rows share a field, one of them
    // is enough: --defaultset carries the default of m_bDefaultSet, and --fennicdefaults, which
    // sets the same field, has none.
    v.hasInitial = true;
    // A string literal arrives as const char* and goes to initialText; numbers, enums, bools and
    // characters become a double. Only one of the two members is written and Reset reads the one
    // that suits the field, so a text field needs a text here and the other fields a number.
    if constexpr (std::is_convertible_v<V, const char*>)
        v.initialText = value;
    else
        v.initial = static_cast<double>(value);
    return v;
}
// The value with its step of the setter chain, at its place there.
OptionValue Step(OptionValue v, int place, BCRESULT (*apply)(S&, tag_BarCode*))
{
    // The place is a sort key and has nothing to do with where the row stands in the table. --dpi
    // has place 12 and --optimalwidth place 13, so the resolution is applied first although its
    // row comes later.
    v.apply = apply;
    v.applyPlace = place;
    return v;
}
// The value with its step in the setter function of a symbology's group,
// at its place there.
OptionValue GroupStep(OptionValue v, SymbologyGroup group, int place, BCRESULT (*apply)(S&, tag_BarCode*))
{
    // Moves the step out of the main chain into the list of its group, where places are counted
    // from 1 again. Initial and GroupStep can be nested either way round, as each works on a copy
    // and changes only its own members.
    v.applyGroup = group;
    return Step(v, place, apply);
}
// A value read its own way.
template <class F>
OptionValue Own(F, BCRESULT (*read)(OptionContext&, const OptionValue&))
{
    // No message and no test: a reader given here has to do its own checking and reporting. Show
    // and reset still come from the field, so such a row is dumped and reset like the others.
    return {.read = read, .show = &Show<F>, .reset = &Reset<F>};
}
// An option that keeps no field of its own.
OptionValue Action(BCRESULT (*read)(OptionContext&, const OptionValue&)) { return {.read = read}; }
// A field that no option sets.
template <class F>
OptionValue Shown(F)
{
    // Without a reader the row is passed over by ParseSingleArgument; it serves to show the field
    // and to give it a default.
    return {.show = &Show<F>, .reset = &Reset<F>};
}

// Used for bool fields and for int fields. Some of the int fields start at -1 for "not given"; no
// word leads back to that state.
constexpr Choice c_onOff[] = {{"ON", 1}, {"OFF", 0}};
// There is no word for c_eOutputFormatNone, the default. ReadImageFormat relies on that value to
// see that no format was chosen, and once a format is chosen this option can change it but not
// withdraw it.
constexpr Choice c_outputFormats[] = {{"PS", c_eOutputFormatPS},
                                      {"PCL", c_eOutputFormatPCL},
                                      {"IMAGE", c_eOutputFormatImage},
                                      {"PDF", c_eOutputFormatPDF},
                                      {"PDFFRAG", c_eOutputFormatPDFFrag}};
constexpr Choice c_compressions[] = {
    {"NONE", COMPRESS_NONE}, {"DEFLATE", COMPRESS_DEFLATE}, {"GZIP", COMPRESS_GZIP}, {"ZLIB", COMPRESS_ZLIB}};
// HORIZONTAL and TOPANDBOTTOM are two words for the same type. The help and the error message name
// only the second, the first is accepted all the same.
constexpr Choice c_bearers[] = {{"NONE", BEARER_NONE},
                                {"HORIZONTAL", BEARER_TOPBOTTOM},
                                {"TOPANDBOTTOM", BEARER_TOPBOTTOM},
                                {"RECTANGLE", BEARER_RECTANGLE},
                                {"TOP", BEARER_TOP},
                                {"BOTTOM", BEARER_BOTTOM}};
// MU_DEFAULT, with which the field starts, has no word here, unlike in the list for quiet zones,
// where NONE stands for it.
constexpr Choice c_reductionUnits[] = {{"PERC", MU_PERCENT}, {"MM", MU_MM}, {"MILS", MU_MILS}, {"INCH", MU_INCH}};
constexpr Choice c_quietZoneUnits[] = {{"NONE", MU_DEFAULT}, {"MOD", MU_MODULE}, {"MM", MU_MM},
                                       {"MILS", MU_MILS},    {"INCH", MU_INCH},  {"PX", MU_PIXEL}};
constexpr Choice c_colorModes[] = {{"RGB", COLORMODE_RGB}, {"CMYK", COLORMODE_CMYK}, {"GRAY", COLORMODE_GRAY}};
constexpr Choice c_pclModes[] = {{"PCL5", PCLMODE_PCL5}, {"PCL5NOHPGL", PCLMODE_PCL5_NOHPGL}};
// The angles are compared as words, not as numbers, so "90" is found while "90.0" or "090" is
// refused.
constexpr Choice c_rotations[] = {{"0", DEG_0}, {"90", DEG_90}, {"180", DEG_180}, {"270", DEG_270}};
constexpr Choice c_origins[] = {{"TOP", c_eOrientTop}, {"BOTTOM", c_eOrientBottom}};
constexpr Choice c_decoders[] = {{"ANY", DECODER_ANY},
                                 {"HARDWARE", DECODER_HARDWARE},
                                 {"SOFTWARE", DECODER_SOFTWARE},
                                 {"ZORVANTA", DECODER_ZORVANTA}};
constexpr Choice c_sizeModes[] = {
    {"DEFAULT", SIZEMODE_DEFAULT}, {"FIT", SIZEMODE_FIT}, {"MODULE", SIZEMODE_MODULE}, {"MINIMAL", SIZEMODE_MINIMAL}};
constexpr Choice c_textPositions[] = {{"BELOW", c_eTextPosBelow}, {"ABOVE", c_eTextPosAbove}, {"HIDE", c_eTextPosHide}};
constexpr Choice c_alignments[] = {
    {"DEFAULT", ALIGN_DEFAULT}, {"LEFT", ALIGN_LEFT}, {"CENTER", ALIGN_CENTER}, {"RIGHT", ALIGN_RIGHT}};
// The field asks whether positioning is relative, hence 1 for REL and 0 for ABS. Its default is
// -1, which neither word gives.
constexpr Choice c_positionings[] = {{"REL", 1}, {"ABS", 0}};
constexpr Choice c_ccTypes[] = {{"NONE", CC_NONE}, {"AUTO", CC_AUTO}, {"A", CC_A}, {"B", CC_B}, {"C", CC_C}};
constexpr Choice c_dynamicSizes[] = {
    {"NONE", DYNRECT_NONE}, {"HORIZONTAL", DYNRECT_HORIZONTAL}, {"VERTICAL", DYNRECT_VERTICAL}};
constexpr Choice c_structApps[] = {
    {"NONE", STRUCTAPP_NONE}, {"STANDARD", STRUCTAPP_STANDARD}, {"ZORVANTA", STRUCTAPP_ZORVANTA}};

// Makes the whole table. Sections and rows stand in the order in which the help prints them. In a
// row, the text before the '=' is the name an option is found by; what follows the '=' is only
// shown in the help. Each field is tied to its reader, its default and, where it has one, its step
// in the same row, so a new option needs one row here and its field in the settings.
std::vector<OptionSection> Build()
{
    using P = DumpPart;
    using G = SymbologyGroup;
    // Given in rows where a refused number must not land in the field; a row that leaves it out
    // gets Refused::Stored from Integer.
    constexpr Refused kept = Refused::Kept;
    // The rows read as rows: one option, its help and dump line, its value.
    // clang-format off
    return {
        {"General options:",
         P::General,
         true,
         {
             {"data=DATA", "d", "Barcode content.", {"Data", 1}, Own(at<&S::m_sData>, &ReadData), nullptr,
              "Barcode content."},
             {"datafile=FILE", nullptr, "Append the content of FILE to the barcode content.", {},
              Action(&ReadDataFile)},
             {"bcfile=FILE", nullptr, "Read barcode settings from FILE (one option=value per line).", {},
              Action(&ReadBarcodeFile)},
             {"compress=ALGORITHM", nullptr,
              "Compress barcode data with ALGORITHM (\"none\" (default), \"deflate\", \"gzip\" or \"zlib\").",
              {"Compression", 28},
              Step(Initial(COMPRESS_NONE, Keyword(at<&S::m_eCompression>, c_compressions,
                      "Compression algorithm must be 'NONE', 'DEFLATE', 'GZIP' or 'ZLIB'.")), 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // A pattern that many steps share: the default makes no library call, so the
                  // library keeps its own state, and the step still returns BCE_OK.
                  if (s.m_eCompression != COMPRESS_NONE)
                      ZV_STEP("Couldn't set compression algorithm " +
                                  Utilities::ToString(static_cast<int>(s.m_eCompression)) + ".",
                              BCSetCompression, static_cast<int>(s.m_eCompression));
                  return BCE_OK;
              })},
             {"format=TYPE", "f", "Output format (\"PS\", \"PCL\", \"PDF\", \"PDFFRAG\" or \"IMAGE\").",
              {"Output format", 2},
              Initial(c_eOutputFormatNone, Keyword(at<&S::m_eOutputFormat>, c_outputFormats,
                      "Output format must be 'PS', 'PCL', 'PDF', 'PDFFRAG', or 'IMAGE'.")),
              nullptr, "Output format (\"PS\" , \"PCL\", \"IMAGE\")."},
             {"barcode=NUMBER", "b", "Number of barcode type (default is 20 (=Code128)).", {"Barcode type", 3},
              Step(Initial(BCT_CODE128, Integer(at<&S::m_eBCType>, "Invalid barcode type: ", Test::NonZero)), 102,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Place 102 puts the type behind the steps 1 to 24 and behind the RSS step at
                  // 101. It is sent in each run, the default Code128 included. An input of 0 is
                  // refused by Test::NonZero.
                  ZV_STEP("Couldn't set barcode type to " + Utilities::ToString(static_cast<int>(s.m_eBCType)) + ".",
                          BCSetBCType, static_cast<int>(s.m_eBCType));
                  return BCE_OK;
              }), nullptr, "Number of barcode type (default is 20 (=Code128))."},
             {"checkdigit=NUMBER", "c",
              "Number of check digit method (default is 1 (=standard method of the barcode type), 0 = none).",
              {"Checkdigit method", 4}, Step(Initial(CDM_STANDARD, Integer(at<&S::m_eCDMethod>,
                  "Invalid checkdigit method: ", Test::Zero)), 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Sent even for the standard method. 0 is a real choice here, namely no check
                  // digit, so the row uses Test::Zero: a typed zero can pass, while a text that
                  // merely converts to 0 is stopped.
                  ZV_STEP("Couldn't set checkdigit method to " + Utilities::ToString(static_cast<int>(s.m_eCDMethod)) +
                              ".",
                          BCSetCDMethod, static_cast<int>(s.m_eCDMethod));
                  return BCE_OK;
              })},
             {"autocorrect=STATE", nullptr, "Correct invalid barcode data automatically; STATE = \"on\" or \"off\".",
              {"Auto correction", 5},
              Step(Initial(-1, Keyword(at<&S::m_nAutoCorrect>, c_onOff, "Autocorrect must be set to 'on' or 'off'.")),
                  3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Three states: -1, the default, leaves the library's setting alone, while "off"
                  // and "on" are both sent.
                  if (s.m_nAutoCorrect != -1)
                      ZV_STEP("Couldn't set autocorrection.", BCSetAutoCorrect, Switch(s.m_nAutoCorrect));
                  return BCE_OK;
              })},
             {"translation=STATE", nullptr,
              "Translate escape sequences in the barcode data; STATE = \"on\" (default) or \"off\".",
              {"Translate escape sequences", 6},
              Step(Initial(1, Keyword(at<&S::m_nTranslation>, c_onOff, "Translation must be set to 'on' or 'off'.")), 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default is 1, not -1, so unlike autocorrection this call is made even if
                  // the option was not given. The keywords can only bring 0 or 1.
                  if (s.m_nTranslation != -1)
                      ZV_STEP("Couldn't set translation of escape sequences.", BCSetTranslateEsc,
                              Switch(s.m_nTranslation));
                  return BCE_OK;
              })},
             {"bearerwidth=WIDTH", nullptr, "Width of bearer bars (in mm).", {"Bearer bar width", 8},
              Step(Initial(0.0, Real(at<&S::m_dBearerWidth>, "Invalid bearer bar width: ", Test::Valid)), 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The deprecated guard line is a bearer width with bearers top
                  // and bottom.
                  if (s.m_dGuardWidth > 0 || s.m_dBearerWidth > 0) {
                      double width = s.m_dBearerWidth;
                      // The deprecated width wins when both are set: with --guardline=2
                      // --bearerwidth=3 the width sent is 2.
                      if (s.m_dGuardWidth > 0) {
                          // This step has place 5 and that of --bearertype place 6. A type chosen
                          // there, other than none, is therefore set afterwards and replaces the
                          // one set here; in the other order the choice would be lost.
                          ZV_CALL(BCSetBearerBarType, static_cast<int>(BEARER_TOPBOTTOM));
                          width = s.m_dGuardWidth;
                      }
                      ZV_STEP("Couldn't set bearer bar width.", BCSetBearerBarWidth, Thousandths(width));
                  }
                  return BCE_OK;
              })},
             {"bearertype=TYPE", nullptr,
              "Type of bearer bars (\"none\" (default), \"topandbottom\", \"rectangle\", \"top\" or \"bottom\").",
              {"Bearer bar type", 9},
              Step(Initial(BEARER_NONE, Keyword(at<&S::m_eBearerType>, c_bearers,
                      "Output bearer bar type must be 'NONE', 'TOPANDBOTTOM', 'RECTANGLE', 'TOP', or 'BOTTOM'.")), 6,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (s.m_eBearerType != BEARER_NONE)
                      ZV_STEP("Couldn't set bearer bar type.", BCSetBearerBarType, static_cast<int>(s.m_eBearerType));
                  return BCE_OK;
              })},
             {"notchheight=HEIGHT", nullptr, "Height of notches (in mm).", {"Notch height", 10},
              Step(Initial(-1.0, Real(at<&S::m_dNotchHeight>, "Invalid notch height: ", Test::Valid)), 7,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default -1 and a height of 0 are treated alike: neither makes a call.
                  if (s.m_dNotchHeight > 0)
                      ZV_STEP("Couldn't set notch height.", BCSetNotchHeight, Thousandths(s.m_dNotchHeight));
                  return BCE_OK;
              })},
             {"modulewidth=WIDTH", "m", "Module width (in mm).", {"Module width", 11},
              Step(Initial(-1.0, Real(at<&S::m_dModuleWidth>, "Invalid module width: ", Test::Valid)), 8,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (s.m_dModuleWidth > 0) {
                      // The library takes this width as text, in micrometres: 0.254 mm is
                      // multiplied to 254. The string has a name so that the pointer from c_str()
                      // stays valid through the whole step, and the multiplication is done once.
                      const std::string micrometres = Utilities::ToString(s.m_dModuleWidth * 1000.0);
                      ZV_STEP("Couldn't set module width.", BCSetModWidthA, micrometres.c_str());
                  }
                  return BCE_OK;
              }), nullptr, "Module width (in mm)."},
             {"reductionunit=UNIT", nullptr,
              "Unit of bar width reduction (\"perc\" (default), \"mm\", \"mils\" or \"inch\").",
              {"Bar width reduction unit", 13},
              Initial(MU_DEFAULT, Keyword(at<&S::m_eReductionUnit>, c_reductionUnits,
                      "Bar width reduction unit must be 'PERC', 'MM', 'MILS', or 'INCH'"))},
             {"reduction=REDUCTION", nullptr, "Bar width reduction (in the unit of --reductionunit).",
              {"Bar width reduction", 12}, Step(Initial(0.0, Real(at<&S::m_dReduction>,
                  "Invalid bar width reduction: ", Test::None)), 9,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Compared with 0 for inequality, because a negative reduction can pass the
                  // option's Test::None and has to reach the library too. Value and unit go in one
                  // call, which is why --reductionunit has no step of its own.
                  if (s.m_dReduction != 0)
                      ZV_STEP("Couldn't set bar width reduction.", BCSetBarWidthReduction, s.m_dReduction,
                              static_cast<int>(s.m_eReductionUnit));
                  return BCE_OK;
              })},
             {"printratio=RATIO", nullptr, "Print ratio of bars and spaces (e.g. \"1:2:1:3\").", {"Print ratio", 14},
              Step(Text(at<&S::m_sPrintRatio>), 10,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Nothing in this table reads the ratio; its form is left for the library to
                  // judge. An empty text counts as not set.
                  if (!s.m_sPrintRatio.empty())
                      ZV_STEP("Couldn't set print ratio.", BCSetRatioA, s.m_sPrintRatio.c_str());
                  return BCE_OK;
              })},
             {"formatstring=FORMAT", nullptr, "Format string applied to the barcode data.", {"Format string", 15},
              Step(Text(at<&S::m_sFormatString>), 11,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The format is handed on as it was typed; as with the print ratio, an empty
                  // text means that there is none, and no call is made.
                  if (!s.m_sFormatString.empty())
                      ZV_STEP("Couldn't set format string.", BCSetFormatA, s.m_sFormatString.c_str());
                  return BCE_OK;
              })},
             {"optimalwidth", "O", "Optimize module width for the output resolution.", {"Optimize width", 16},
              Step(Initial(-1, Flag(at<&S::m_nOptimalWidth>)), 13,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Runs at place 13, directly after the resolution at place 12, on which the
                  // optimized width depends. The older spelling --72dpiraster reaches the same row
                  // and sets the same field.
                  if (s.m_nOptimalWidth != -1)
                      ZV_STEP("Couldn't set optimal barcode width.", BCSetOptResolution, Switch(s.m_nOptimalWidth));
                  return BCE_OK;
              }), "72dpiraster"},
             {"quietzoneunit=UNIT", nullptr,
              "Unit of quiet zones (\"none\" (default), \"mod\", \"mm\", \"mils\", \"inch\" or \"px\").",
              {"Quiet zone unit", 17},
              Initial(MU_DEFAULT, Keyword(at<&S::m_eQuietZoneUnit>, c_quietZoneUnits,
                      "Quiet zone unit must be 'NONE', 'MOD', 'MM', 'MILS', 'INCH', or 'PX'"))},
             {"quietzoneh=LENGTH", nullptr, "Horizontal quiet zone (in the unit of --quietzoneunit).",
              {"Quiet zone horizontal", 18},
              Step(Initial(0.0, Real(at<&S::m_dQuietZoneH>, "Invalid length of horizontal quiet zone: ",
                  Test::NotNegative)), 14,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes both zones and their unit. Quiet zones of
                  // the legacy syntax are millimetres, counted here in module
                  // widths, and handed over in that unit: in any other (or
                  // none) they would be drawn at the wrong width, or not at
                  // all.
                  if (s.m_dModuleWidth > 0 && (s.m_dQuietZoneHV1 > -0.5 || s.m_dQuietZoneVV1 > -0.5)) {
                      // An example: 5 mm at a module width of 0.25 mm give 20 modules. The limit
                      // of -0.5 tells the default -1.0 from a zone of 0, which counts as given.
                      // The condition above also demands a positive module width, without which
                      // this division would make no sense.
                      if (s.m_dQuietZoneHV1 > -0.5) s.m_dQuietZoneH = s.m_dQuietZoneHV1 / s.m_dModuleWidth;
                      if (s.m_dQuietZoneVV1 > -0.5) s.m_dQuietZoneV = s.m_dQuietZoneVV1 / s.m_dModuleWidth;
                      // Has to change together with the numbers above, which now count modules.
                      // Running the step again gives the same result, since the millimetres stay
                      // in their own fields and are divided anew.
                      s.m_eQuietZoneUnit = MU_MODULE;
                  }
                  double zone[4] = {0.0, 0.0, 0.0, 0.0};  // left, top, right, bottom
                  // One option serves two sides: --quietzoneh fills left and right, --quietzonev
                  // top and bottom. The row of --quietzonev has no step, so both lengths leave
                  // from here.
                  if (s.m_dQuietZoneH > 0) zone[0] = zone[2] = s.m_dQuietZoneH;
                  if (s.m_dQuietZoneV > 0) zone[1] = zone[3] = s.m_dQuietZoneV;
                  // If both lengths are 0 nothing is sent. If only one is set, the other two sides
                  // go along as 0.
                  if (zone[0] > 0 || zone[1] > 0) {
                      // The log gets the four lengths one by one, while the call takes the array;
                      // both keep the order left, top, right, bottom.
                      LogCall("BCSetQuietZone", zone[0], zone[1], zone[2], zone[3],
                              static_cast<int>(s.m_eQuietZoneUnit));
                      // Called directly, with the array and the unit as an enum, so the result is
                      // checked by hand and a failure is turned into the step's own result by
                      // Fail.
                      const BCRESULT rc = BCSetQuietZone(bc, zone, s.m_eQuietZoneUnit);
                      if (rc != BCE_OK) return Fail(bc, rc, "Couldn't set quiet zone.");
                  }
                  return BCE_OK;
              })},
             {"quietzonev=LENGTH", nullptr, "Vertical quiet zone (in the unit of --quietzoneunit).",
              {"Quiet zone vertical", 19},
              Initial(0.0, Real(at<&S::m_dQuietZoneV>, "Invalid length of vertical quiet zone: ", Test::NotNegative))},
             // The quiet zones of the v1 syntax.
             {nullptr, nullptr, nullptr, {"Quiet zone horizontal (V1Format)", 20}, Initial(-1.0,
                 Shown(at<&S::m_dQuietZoneHV1>))},
             {nullptr, nullptr, nullptr, {"Quiet zone vertical (V1Format)", 21}, Initial(-1.0,
                 Shown(at<&S::m_dQuietZoneVV1>))},
             {"nooverhead", nullptr, "Create PostScript or PCL output without overhead.", {"NoOverhead flag", 22},
              Initial(0, Flag(at<&S::m_nNoOverhead>))},
             {"imageformat=FORMAT", "i", "Create an image in FORMAT (default: \"BMP\").", {"Image format", 23},
              Initial("BMP", Own(at<&S::m_sImageFormat>, &ReadImageFormat))},
             {"dpi=DPI", nullptr, "Resolution of the output (in dpi, default: 72).", {"DPI", 24},
              Step(Initial(72.0, Real(at<&S::m_dDPI>, "Invalid dpi value: ", Test::Zero)), 12,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The one number is passed for both arguments. A typed 0 can pass the option's
                  // test but makes no call here, as the library is given only positive
                  // resolutions.
                  if (s.m_dDPI > 0) ZV_STEP("Couldn't set resolution.", BCSetDPI, s.m_dDPI, s.m_dDPI);
                  return BCE_OK;
              })},
             {"colormode=MODE", nullptr, "Color mode (\"RGB\" (default), \"CMYK\" or \"GRAY\").", {"Color Mode", 26},
              Step(Initial(COLORMODE_RGB, Keyword(at<&S::m_eColorMode>, c_colorModes,
                  "Color mode must be set to 'CMYK', 'GRAY' or 'RGB'.")), 23,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The mode and the colors of its model: black on white.
                  ZV_CALL(BCSetColorMode, static_cast<int>(s.m_eColorMode));
                  // Each color model has setters of its own, so bars, text and background are all
                  // set again for the chosen one. Black is 0, 0, 0 in RGB and 0 in gray, where the
                  // parts are light, but 0, 0, 0, 1 in CMYK, where they are ink; white accordingly
                  // is all ones in the first two and all zeros in the last.
                  switch (s.m_eColorMode) {
                  case COLORMODE_RGB:
                      ZV_CALL(BCSetBarcodeColorRGB, 0.0, 0.0, 0.0);
                      ZV_CALL(BCSetFontColorRGB, 0.0, 0.0, 0.0);
                      ZV_CALL(BCSetBackgroundColorRGB, 1.0, 1.0, 1.0);
                      break;
                  case COLORMODE_GRAY:
                      ZV_CALL(BCSetBarcodeColorGray, 0.0);
                      ZV_CALL(BCSetFontColorGray, 0.0);
                      ZV_CALL(BCSetBackgroundColorGray, 1.0);
                      break;
                  case COLORMODE_CMYK:
                      ZV_CALL(BCSetBarcodeColorCMYK, 0.0, 0.0, 0.0, 1.0);
                      ZV_CALL(BCSetFontColorCMYK, 0.0, 0.0, 0.0, 1.0);
                      ZV_CALL(BCSetBackgroundColorCMYK, 0.0, 0.0, 0.0, 0.0);
                      break;
                  default:
                      break;
                  }
                  return BCE_OK;
              })},
             {"pclmode=MODE", nullptr, "PCL mode (\"PCL5\" (default) or \"PCL5noHPGL\").", {"PCL Mode", 27},
              Step(Initial(PCLMODE_PCL5, Keyword(at<&S::m_ePCLMode>, c_pclModes,
                  "PCL mode must be set to 'PCL5' (default) or 'PCL5noHPGL'.")), 24,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Sent whatever the output format is. This call and those for the colors use
                  // ZV_CALL, which takes no message, where the other steps give ZV_STEP a line of
                  // their own.
                  ZV_CALL(BCSetPCLMode, static_cast<int>(s.m_ePCLMode));
                  return BCE_OK;
              })},
             {"defaultset=NUMBER", nullptr, "Use default set NUMBER (0 = none (default), 1 = Fennic defaults).",
              {"Use DefaultSet", 25},
              Initial(false, Integer(at<&S::m_bDefaultSet>, "Invalid default set number: ", Test::None, 0, 1, kept))},
         }},
        {"Position and size:",
         P::Position,
         true,
         {
             {"xpos=POSITION", "x", "Absolute x position of barcode origin (in mm).", {"X position"},
              Initial(0.0, Real(at<&S::m_dXPos>, "Invalid x position: ", Test::Valid)), nullptr,
              "Absolute x position of barcode origin (in mm)."},
             {"ypos=POSITION", "y", "Absolute y position of barcode origin (in mm).", {"Y position"},
              Initial(0.0, Real(at<&S::m_dYPos>, "Invalid y position: ", Test::Valid)), nullptr,
              "Absolute y position of barcode origin (in mm)."},
             {"width=WIDTH", "w", "Width of barcode (in mm).", {"Width"},
              Initial(-1.0, Real(at<&S::m_dWidth>, "Invalid barcode width: ", Test::Positive)), nullptr,
              "Width of barcode (in mm)."},
             {"height=HEIGHT", "h", "Height of barcode (in mm).", {"Height"},
              Initial(-1.0, Real(at<&S::m_dHeight>, "Invalid barcode height: ", Test::Positive)), nullptr,
              "Height of barcode (in mm)."},
             {"rot=ROTATION", "r", "Rotation (in degrees, counterclockwise): 0 (default), 90, 180 or 270.",
              {"Rotation"},
              Initial(DEG_0, Keyword(at<&S::m_eRotation>, c_rotations,
                  "Rotation must be set to '0', '90', '180' or '270'.", false))},
             {"origin=ORIGIN", nullptr,
              "Corner of the barcode at the x/y position (\"top\" = upper left or \"bottom\" = lower left).",
              {"Orientation"}, Initial(c_eOrientNone, Keyword(at<&S::m_eOrigin>, c_origins,
                  "Origin must be set to 'top' or 'bottom'."))},
             {"mustfit=STATE", nullptr,
              "Fail if the barcode does not fit into width and height; STATE = \"on\" or \"off\" (default).",
              {"Must fit"}, Step(Initial(false, Keyword(at<&S::m_bMustFit>, c_onOff,
                  "'Must fit' flag must be set to 'on' or 'off'.")), 15,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Sent for both states, so the library's flag agrees with the field even if the
                  // option was not given.
                  ZV_STEP("Couldn't set 'must fit' flag.", BCSetMustFit, s.m_bMustFit ? 1 : 0);
                  return BCE_OK;
              })},
             {"decoder=TYPE", nullptr,
              "Decoder for the minimal module width (\"any\", \"hardware\" (default), \"software\" or "
              "\"zorvanta\").",
              {"Decoder"},
              Step(Initial(DECODER_HARDWARE, Keyword(at<&S::m_eDecoder>, c_decoders,
                      "Decoder must be set to 'Any', 'Hardware', 'Software' or 'Zorvanta'.")), 16,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default, DECODER_HARDWARE, is sent as well, so the result does not depend
                  // on what the library would assume by itself.
                  ZV_STEP("Couldn't set decoder.", BCSetDecoder, static_cast<int>(s.m_eDecoder));
                  return BCE_OK;
              })},
             {"sizemode=MODE", nullptr, "Size mode (\"default\", \"fit\", \"module\" or \"minimal\").", {"Size mode"},
              Step(Initial(SIZEMODE_DEFAULT, Keyword(at<&S::m_eSizeMode>, c_sizeModes,
                      "Size mode must be set to 'DEFAULT', 'FIT', 'MODULE' or 'MINIMAL'.")), 17,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // SIZEMODE_DEFAULT is a word the user can give, yet it has the same effect as
                  // not giving the option: no call.
                  if (s.m_eSizeMode != SIZEMODE_DEFAULT)
                      ZV_STEP("Couldn't set size mode.", BCSetSizeMode, static_cast<int>(s.m_eSizeMode));
                  return BCE_OK;
              })},
         }},
        {"Text options:",
         P::Text,
         true,
         {
             {"text=POS", "t", "Position of the human readable text (\"below\", \"above\" or \"hide\").",
              {"Text position"},
              Step(Initial(c_eTextPosNone, Keyword(at<&S::m_eTextPos>, c_textPositions,
                      "Text position must be set to 'below', 'above' or 'hide'.")), 18,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (s.m_eTextPos != c_eTextPosNone) {
                      // Three positions become two switches, print and above: "below" gives 1 and
                      // 0, "above" gives 1 and 1, "hide" gives 0 and 0. If the option was not
                      // given, neither is sent.
                      const int print = s.m_eTextPos == c_eTextPosHide ? 0 : 1;
                      const int above = s.m_eTextPos == c_eTextPosAbove ? 1 : 0;
                      ZV_STEP("Couldn't set text position.", BCSetPrintText, print, above);
                  }
                  return BCE_OK;
              })},
             {"align=ALIGNMENT", nullptr, "Text alignment (\"default\", \"left\", \"center\" or \"right\").",
              {"Text alignment"},
              Step(Initial(ALIGN_DEFAULT, Keyword(at<&S::m_eAlign>, c_alignments,
                      "Text alignment must be 'DEFAULT', 'LEFT', 'CENTER' or 'RIGHT'.")), 19,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // As with the size mode, asking for the default alignment is the same as not
                  // asking: the library is not called.
                  if (s.m_eAlign != ALIGN_DEFAULT)
                      ZV_STEP("Couldn't set horizontal text alignment.", BCSetTextAlignment,
                              static_cast<int>(s.m_eAlign));
                  return BCE_OK;
              })},
             {"fontsize=SIZE", nullptr, "Font size (in points).", {"Font size"},
              Step(Initial(-1, Integer(at<&S::m_nFontSize>, "Invalid font size: ", Test::Zero)), 20,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Only -1 means not set. A size of 0 can pass the option's Test::Zero and is
                  // then sent to the library.
                  if (s.m_nFontSize != -1) ZV_STEP("Couldn't set font size.", BCSetFontHeight, s.m_nFontSize);
                  return BCE_OK;
              })},
             {"font=NAME", nullptr, "Font name.", {"Font name"}, Step(Text(at<&S::m_sFontName>), 21,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (!s.m_sFontName.empty()) {
                      // The library keeps at most 31 characters of a face
                      // name; a longer one is no font it could find.
                      if (s.m_sFontName.size() > 31)
                          return Fail(bc, BCE_INVALID_PARAMETER, "Couldn't set font name.");
                      // A name of 31 characters still gets here; one of 32 has already ended the
                      // step with BCE_INVALID_PARAMETER, before the library could cut it.
                      ZV_STEP("Couldn't set font name.", BCSetFontNameA, s.m_sFontName.c_str());
                  }
                  return BCE_OK;
              })},
             {"textdist=DISTANCE", nullptr, "Distance between barcode and text (in mm).", {"Text distance"},
              Step(Initial(-1.0, Real(at<&S::m_dTextDist>, "Invalid text distance: ", Test::Valid)), 22,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // A distance of 0 is a real wish, text directly at the bars, so the limit lies
                  // between it and the default -1.0. Module width and notch height, where 0 makes
                  // no sense, are compared with 0 instead.
                  if (s.m_dTextDist > -0.5)
                      ZV_STEP("Couldn't set text distance.", BCSetTextDist, Thousandths(s.m_dTextDist));
                  return BCE_OK;
              })},
             {"trimwhitespaces", nullptr, "Remove blanks and tabs at both ends of the barcode data.",
              {"Trim whitespaces"}, Initial(0, Flag(at<&S::m_nTrimWhitespaces>))},
         }},
        {"Filtering options:",
         P::Filtering,
         true,
         {
             {"initgraphics", nullptr, "Use initgraphics in embedded PostScript.", {"Initgraphics flag"},
              Initial(0, Flag(at<&S::m_nInitGraphics>))},
             {"movecursor", nullptr, "Move the PCL cursor to the end of the barcode.", {"Move cursor flag"},
              Initial(0, Flag(at<&S::m_nMoveCursor>))},
             {"remove", nullptr, "Remove escape sequences from the stream (default: overwrite them with blanks).",
              {"Escape string operation"}, Initial(c_eEscStringOpBlank, Flag(at<&S::m_eEscStringOp>,
                  c_eEscStringOpRemove))},
             {"embed=STATE", nullptr,
              "Prepare the barcode for insertion into a print stream; STATE = \"on\" or \"off\".",
              {"Embedding overhead"},
              Initial(-1, Keyword(at<&S::m_nEmbed>, c_onOff, "Embedding must be set to 'on' or 'off'."))},
             {"pos=POS", nullptr, "Positioning (\"rel\" = relative or \"abs\" = absolute).",
              {"Relative positioning"},
              Initial(-1, Keyword(at<&S::m_nRelPositioning>, c_positionings,
                  "Positioning must be set to 'rel' or 'abs'."))},
         }},
        {"PDF417 options:",
         G::PDF417,
         true,
         {
             {"PDFrows=ROWS", nullptr, "Number of rows (3..90).", {"Rows", 1},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nRows>, "Invalid number of rows for PDF417: ", Test::None, 3,
                  90)), G::PDF417, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The range 3..90 leaves out 0, so the row needs no further test: a text that is
                  // no number converts to 0 and falls below 3. The default -1 lies outside the
                  // range too and so cannot be typed by way of a valid value.
                  if (s.m_pdf417.nRows != -1)
                      ZV_STEP("Couldn't set number of rows for PDF417.", BCSet_PDF417_Rows, s.m_pdf417.nRows);
                  return BCE_OK;
              })},
             {"PDFcols=COLUMNS", nullptr, "Number of data columns (1..30).", {"Columns", 2},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nColumns>, "Invalid number of columns for PDF417: ",
                  Test::None, 1, 30)), G::PDF417, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Works like the rows, with 1..30 as the range. The two are independent: each is
                  // sent if it was set, and the other is then left to the library.
                  if (s.m_pdf417.nColumns != -1)
                      ZV_STEP("Couldn't set number of columns for PDF417.", BCSet_PDF417_Columns, s.m_pdf417.nColumns);
                  return BCE_OK;
              })},
             {"PDFratio=RATIO", nullptr, "Ratio of rows to columns (e.g. \"3:1\").", {"Row-column ratio", 18},
              GroupStep(Given(pdf<&t_PDF417::sRowColRatio>, pdf<&t_PDF417::bRowColRatio>), G::PDF417, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // "auto" is what leaves rows and columns to the library; any
                  // other text, the word in capitals too, is a ratio for the
                  // library to read.
                  if (!s.m_pdf417.sRowColRatio.empty() && s.m_pdf417.sRowColRatio != "auto")
                      ZV_STEP("Couldn't set row-column-ratio for PDF417.", BCSet_PDF417_RowColRatioA,
                          s.m_pdf417.sRowColRatio.c_str());
                  // An empty ratio and "auto" both end here without a call. --PDFauto needs no
                  // step for that reason: it only writes "auto" into the field that this step
                  // reads.
                  return BCE_OK;
              })},
             {"PDFauto", nullptr, "Choose the ratio of rows to columns automatically.", {},
              Preset(pdf<&t_PDF417::sRowColRatio>, pdf<&t_PDF417::bRowColRatio>, "auto")},
             {"PDFrowheight=HEIGHT", nullptr, "Row height (in mm).", {"Row height", 4},
              GroupStep(Initial(-1.0, Real(pdf<&t_PDF417::dRowHeight>, "Invalid row height for PDF417: ", Test::Valid)),
                  G::PDF417, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Zero and the default -1.0 make no call, so the library chooses the height of
                  // the rows itself.
                  if (s.m_pdf417.dRowHeight > 0)
                      ZV_STEP("Couldn't set row height for PDF417.", BCSet_PDF417_RowHeight,
                          Thousandths(s.m_pdf417.dRowHeight));
                  return BCE_OK;
              })},
             {"PDFecl=LEVEL", nullptr, "Error correction level (0..8).", {"Error correction level", 3},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nECLevel>, "Invalid error correction level for PDF417: ",
                  Test::Zero, 0, 8)), G::PDF417, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Level 0 exists, so -1 has to stand for "not set", and Test::Zero separates a
                  // typed 0 from a text that converts to 0.
                  if (s.m_pdf417.nECLevel != -1)
                      ZV_STEP("Couldn't set error correction level for PDF417.", BCSet_PDF417_ECLevel,
                          s.m_pdf417.nECLevel);
                  return BCE_OK;
              })},
             {"PDFmode=MODE", nullptr, "Encoding mode (0 = automatic (default), 1 = binary).", {"PDF417 mode", 5},
              GroupStep(Initial(PDFMODE_AUTO, Integer(pdf<&t_PDF417::eMode>, "Invalid mode for PDF417: ", Test::Zero,
                  0, 1, kept)), G::PDF417, 6,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // There is no state for "not set": automatic is a mode of its own and is sent
                  // like the other. Refused::Kept sees to it that a number outside 0..1 is not
                  // cast to the enum by the reader.
                  ZV_STEP("Couldn't set mode for PDF417.", BCSet_PDF417_EncodingMode,
                      static_cast<int>(s.m_pdf417.eMode));
                  return BCE_OK;
              })},
         }},
        {"Micro PDF417 options:",
         G::PDF417,
         true,
         {
             {"MPDFversion=VERSION", nullptr, "Version (0 = automatic (default), 1..34).",
              {"Micro PDF417 version", 6},
              GroupStep(Initial(MPDFVER_AUTO, Integer(pdf<&t_PDF417::eMPDFVersion>,
                  "Invalid version for Micro PDF417: ", Test::Zero, 0, 34, kept)), G::PDF417, 7,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The Micro PDF417 rows have a section of their own in the help but belong to
                  // the group PDF417. Places 1 to 6 are used by the section before, 7 and 8 here,
                  // 9 to 18 by Macro PDF417, so a new step has to look at all three sections for
                  // its place.
                  ZV_STEP("Couldn't set version for Micro PDF417.", BCSet_MPDF417_Version,
                      static_cast<int>(s.m_pdf417.eMPDFVersion));
                  return BCE_OK;
              })},
             {"MPDFmode=MODE", nullptr, "Mode (0 = none (default), 1..8).", {"Micro PDF417 Mode", 7},
              GroupStep(Initial(MPDFMODE_NONE, Integer(pdf<&t_PDF417::eMPDFMode>, "Invalid mode for Micro PDF417: ",
                  Test::Zero, 0, 8, kept)), G::PDF417, 8,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Like the version, the mode is sent in each run of the group's list, with
                  // MPDFMODE_NONE when the option was not given.
                  ZV_STEP("Couldn't set mode for Micro PDF417.", BCSet_MPDF417_Mode,
                      static_cast<int>(s.m_pdf417.eMPDFMode));
                  return BCE_OK;
              })},
         }},
        {"Macro PDF417 options:",
         G::PDF417,
         true,
         {
             {"PDFindex=INDEX", nullptr, "Segment index.", {"Segment index", 8},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nSegIndex>, "Invalid segment index for PDF417: ",
                  Test::Zero)), G::PDF417, 9,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Zero can be a valid index, hence -1 for "not set"; the row gives no bounds, so
                  // apart from the test for zero any int is accepted.
                  if (s.m_pdf417.nSegIndex != -1)
                      ZV_STEP("Couldn't set segment index for PDF417.", BCSet_PDF417_SegIndex, s.m_pdf417.nSegIndex);
                  return BCE_OK;
              })},
             {"PDFid=ID", nullptr, "File id.", {"File id", 9},
              GroupStep(Given(pdf<&t_PDF417::sFileID>, pdf<&t_PDF417::bFileID>), G::PDF417, 10,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (!s.m_pdf417.sFileID.empty())
                      ZV_STEP("Couldn't set file id for PDF417.", BCSet_PDF417_FileIDA, s.m_pdf417.sFileID.c_str());
                  return BCE_OK;
              })},
             {"PDFlast", nullptr, "This is the last segment.", {"Last segment", 10},
                 GroupStep(Initial(-1, Flag(pdf<&t_PDF417::nSegLast>)), G::PDF417, 11,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The flag can only set 1. Without it the field stays at -1 and no call is made,
                  // so a segment that is not the last is not announced as such.
                  if (s.m_pdf417.nSegLast != -1)
                      ZV_STEP("Couldn't set last segment for PDF417.", BCSet_PDF417_SegLast,
                          Switch(s.m_pdf417.nSegLast));
                  return BCE_OK;
              })},
             {"PDFfile=NAME", nullptr, "File name.", {"Filename", 11},
              GroupStep(Given(pdf<&t_PDF417::sFileName>, pdf<&t_PDF417::bFileName>), G::PDF417, 12,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (!s.m_pdf417.sFileName.empty())
                      ZV_STEP("Couldn't set filename for PDF417.", BCSet_PDF417_FileNameA,
                          s.m_pdf417.sFileName.c_str());
                  return BCE_OK;
              })},
             {"PDFcount=COUNT", nullptr, "Segment count.", {"Segment count", 12},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nSegCount>, "Invalid segment count for PDF417: ",
                  Test::Zero)), G::PDF417, 13,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Index and count are separate calls here, unlike structured append in the other
                  // symbologies, where one call takes both. Setting one of them does not send the
                  // other.
                  if (s.m_pdf417.nSegCount != -1)
                      ZV_STEP("Couldn't set segment count for PDF417.", BCSet_PDF417_SegCount, s.m_pdf417.nSegCount);
                  return BCE_OK;
              })},
             {"PDFtime=TIMESTAMP", nullptr, "Time stamp.", {"Timestamp", 13},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nTimeStamp>, "Invalid timestamp for PDF417: ", Test::Zero)),
                  G::PDF417, 14,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The time stamp is kept in an int, like the other numbers of the macro block,
                  // and -1 is the one value that is not passed on.
                  if (s.m_pdf417.nTimeStamp != -1)
                      ZV_STEP("Couldn't set timestamp for PDF417.", BCSet_PDF417_TimeStamp, s.m_pdf417.nTimeStamp);
                  return BCE_OK;
              })},
             {"PDFsender=SENDER", nullptr, "Sender.", {"Sender", 14},
              GroupStep(Given(pdf<&t_PDF417::sSender>, pdf<&t_PDF417::bSender>), G::PDF417, 15,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (!s.m_pdf417.sSender.empty())
                      ZV_STEP("Couldn't set sender for PDF417.", BCSet_PDF417_SenderA, s.m_pdf417.sSender.c_str());
                  return BCE_OK;
              })},
             {"PDFaddr=ADDRESSEE", nullptr, "Addressee.", {"Addressee", 15},
              GroupStep(Given(pdf<&t_PDF417::sAddressee>, pdf<&t_PDF417::bAddressee>), G::PDF417, 16,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  if (!s.m_pdf417.sAddressee.empty())
                      ZV_STEP("Couldn't set addressee for PDF417.", BCSet_PDF417_AddresseeA,
                          s.m_pdf417.sAddressee.c_str());
                  return BCE_OK;
              })},
             {"PDFsize=SIZE", nullptr, "File size.", {"File size", 16},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nFileSize>, "Invalid filesize for PDF417: ", Test::Zero)),
                  G::PDF417, 17,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The number is what the user typed; nothing here compares it with the length of
                  // the data.
                  if (s.m_pdf417.nFileSize != -1)
                      ZV_STEP("Couldn't set filesize for PDF417.", BCSet_PDF417_FileSize, s.m_pdf417.nFileSize);
                  return BCE_OK;
              })},
             {"PDFchecksum=SUM", nullptr, "Checksum.", {"Checksum", 17},
              GroupStep(Initial(-1, Integer(pdf<&t_PDF417::nCheckSum>, "Invalid checksum for PDF417: ", Test::Zero)),
                  G::PDF417, 18,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Taken from the option and passed on; no sum is computed here.
                  if (s.m_pdf417.nCheckSum != -1)
                      ZV_STEP("Couldn't set checksum for PDF417.", BCSet_PDF417_CheckSum, s.m_pdf417.nCheckSum);
                  return BCE_OK;
              })},
         }},
        {"DATAMATRIX options:",
         G::DataMatrix,
         true,
         {
             {"DMsize=SIZE", nullptr, "Symbol size (0 = automatic (default), 1..30).", {"Size"},
              Initial(DMSIZE_AUTO, GroupStep(Integer(at<&S::m_eDMSize>, "Invalid size for DATAMATRIX: ", Test::Zero,
                  0, 30,
                  kept), G::DataMatrix, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // DMSIZE_AUTO is sent as well. Since the row uses Refused::Kept, a size such as
                  // 31 leaves the former one in place.
                  ZV_STEP("Couldn't set size for DATAMATRIX.", BCSet_DM_Size, static_cast<int>(s.m_eDMSize));
                  return BCE_OK;
              }))},
             {"DMformat=FORMAT", nullptr, "Format (0 = none (default), 1..5).", {"Format"},
              Initial(DMFORMAT_NONE, GroupStep(Integer(at<&S::m_eDMFormat>, "Invalid format for DATAMATRIX: ",
                  Test::Zero, 0, 5,
                  kept), G::DataMatrix, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  ZV_STEP("Couldn't set format for DATAMATRIX.", BCSet_DM_Format, static_cast<int>(s.m_eDMFormat));
                  return BCE_OK;
              }))},
             {"DMbinary", nullptr, "Enforce binary encoding.", {"Enforce binary"}, Initial(0,
                 GroupStep(Flag(at<&S::m_nDMBinary>), G::DataMatrix, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default is 0, not -1, so the call is made even without the option and
                  // switches the mode off explicitly. Contrast --PDFlast, whose default -1 makes
                  // no call.
                  if (s.m_nDMBinary != -1)
                      ZV_STEP("Couldn't set 'enforce binary mode' for DATAMATRIX.", BCSet_DM_EnforceBinaryEncoding,
                          Switch(s.m_nDMBinary));
                  return BCE_OK;
              }))},
             {"DMrect", nullptr, "Create a rectangular symbol.", {"Rectangular"}, Initial(0,
                 GroupStep(Flag(at<&S::m_nDMRectangular>), G::DataMatrix, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Here too the default 0 is sent, so each run of the list sets the shape to
                  // rectangular or not.
                  if (s.m_nDMRectangular != -1)
                      ZV_STEP("Couldn't set 'show as rectangle' for DATAMATRIX.", BCSet_DM_Rectangular,
                          Switch(s.m_nDMRectangular));
                  return BCE_OK;
              }))},
             {"DMsum=SUM", nullptr, "Structured append: number of symbols (2..16).", {"Sum"},
              Initial(-1, GroupStep(Integer(at<&S::m_nDMAppendSum>, "Invalid sum (structured append) for DATAMATRIX: ",
                  Test::Zero, 2,
                      16), G::DataMatrix, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes sum, index and file id.
                  if (s.m_nDMAppendSum != -1 || s.m_nDMAppendIndex != -1 || s.m_nDMAppendFileID != -1)
                      ZV_STEP("Couldn't set structured append options for DATAMATRIX.", BCSet_DM_Append,
                          s.m_nDMAppendSum, s.m_nDMAppendIndex, s.m_nDMAppendFileID);
                  // --DMindex and --DMfile have no steps; their numbers leave through the call
                  // above. One of the three is enough to trigger it, and those not given go along
                  // as -1. With none given the step ends here without a call.
                  return BCE_OK;
              }))},
             {"DMindex=INDEX", nullptr, "Structured append: index of this symbol (1..16).", {"Index"},
              Initial(-1, Integer(at<&S::m_nDMAppendIndex>, "Invalid index (structured append) for DATAMATRIX: ",
                  Test::Zero, 1,
                      16))},
             {"DMfile=ID", nullptr, "Structured append: file id.", {"File id"},
              Initial(-1, Integer(at<&S::m_nDMAppendFileID>, "Invalid file id (structured append) for DATAMATRIX: ",
                      Test::Zero))},
         }},
        {"MaxiCode options:",
         G::MaxiCode,
         true,
         {
             {"MCmode=MODE", nullptr, "Mode (2..5).", {"Mode", 1},
              GroupStep(Initial(-1, Integer(maxi<&t_MaxiCode::nMode>, "Invalid mode for MaxiCode: ", Test::Zero, 2, 5)),
                  G::MaxiCode, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The range 2..5 excludes both 0 and the default -1, so without the option the
                  // choice of the mode stays with the library.
                  if (s.m_maxiCode.nMode != -1)
                      ZV_STEP("Couldn't set mode for MaxiCode.", BCSet_Maxi_Mode, s.m_maxiCode.nMode);
                  return BCE_OK;
              })},
             {"MCundercut=UNDERCUT", nullptr,
              "Undercut of the hexagons, as their size (0..100 (percent); 0 = no undercut, as 100).", {"Undercut", 2},
              GroupStep(Initial(-1, Integer(maxi<&t_MaxiCode::nUnderCut>, "Invalid undercut of hexagon for MaxiCode: ",
                  Test::Zero, 0, 100)), G::MaxiCode, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // 0 is a valid input and is sent; only the default -1 is held back.
                  if (s.m_maxiCode.nUnderCut != -1)
                      ZV_STEP("Couldn't set undercut for MaxiCode.", BCSet_Maxi_UnderCut, s.m_maxiCode.nUnderCut);
                  return BCE_OK;
              })},
             {"MCpre=PREAMBLE", nullptr, "Use a preamble with the date PREAMBLE.", {"Preamble", 5},
              GroupStep(Given(maxi<&t_MaxiCode::sPreamble>, maxi<&t_MaxiCode::bPreamble>), G::MaxiCode, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The text is switch and content in one: with a preamble the call is made, with
                  // an empty text it is not.
                  if (!s.m_maxiCode.sPreamble.empty())
                      ZV_STEP("Couldn't set preamble for MaxiCode.", BCSet_Maxi_UsePreambleA, 1,
                          s.m_maxiCode.sPreamble.c_str());
                  return BCE_OK;
              })},
             {"MCsum=SUM", nullptr, "Structured append: number of symbols (2..8).", {"Sum", 3},
              GroupStep(Initial(-1, Integer(maxi<&t_MaxiCode::nAppendSum>,
                  "Invalid sum (structured append) for MaxiCode: ", Test::Zero, 2, 8)), G::MaxiCode, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes sum and index.
                  if (s.m_maxiCode.nAppendSum != -1 || s.m_maxiCode.nAppendIndex != -1)
                      ZV_STEP("Couldn't set structured append options for MaxiCode.", BCSet_Maxi_Append,
                          s.m_maxiCode.nAppendSum, s.m_maxiCode.nAppendIndex);
                  // --MCindex has no step because its number leaves here. A part that was not
                  // given goes as -1.
                  return BCE_OK;
              })},
             {"MCindex=INDEX", nullptr, "Structured append: index of this symbol (1..8).", {"Index", 4},
              Initial(-1, Integer(maxi<&t_MaxiCode::nAppendIndex>, "Invalid index (structured append) for MaxiCode: ",
                      Test::Zero, 1, 8))},
             {"MCservice=SERVICE", nullptr, "Structured carrier message: service class.", {"Service", 6},
              GroupStep(Given(maxi<&t_MaxiCode::sServClass>, maxi<&t_MaxiCode::bServClass>), G::MaxiCode, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes service class, country and postal code.
                  const t_MaxiCode& m = s.m_maxiCode;
                  // Any one of the three texts triggers the call, and the others go as empty
                  // strings, not as null pointers. The step hangs on the row of --MCservice, but
                  // since it looks at all three fields, --MCpostal alone works too.
                  if (!m.sServClass.empty() || !m.sCountryCode.empty() || !m.sPostalCode.empty())
                      ZV_STEP("Couldn't set structured carrier message options for MaxiCode.", BCSet_Maxi_SCMA,
                              m.sServClass.c_str(), m.sCountryCode.c_str(), m.sPostalCode.c_str());
                  return BCE_OK;
              })},
             {"MCcountry=COUNTRY", nullptr, "Structured carrier message: country code.", {"Country", 7},
              Given(maxi<&t_MaxiCode::sCountryCode>, maxi<&t_MaxiCode::bCountryCode>)},
             {"MCpostal=POSTAL", nullptr, "Structured carrier message: postal code.", {"Postal code", 8},
              Given(maxi<&t_MaxiCode::sPostalCode>, maxi<&t_MaxiCode::bPostalCode>)},
         }},
        {"QRCode options:",
         G::QRCode,
         true,
         {
             {"QRversion=VERSION", nullptr, "Version (0 = automatic (default), 1..40).", {"Version"},
              GroupStep(Initial(QRVER_AUTO, Integer(qr<&t_QRCode::eVersion>, "Invalid version for QRCode: ", Test::Zero,
                  0, 40, kept)), G::QRCode, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The version is sent even when automatic, so a run of this list overrides
                  // whatever version the barcode had before.
                  ZV_STEP("Couldn't set version for QRCode.", BCSet_QR_Version, static_cast<int>(s.m_qrCode.eVersion));
                  return BCE_OK;
              })},
             {"QRformat=FORMAT", nullptr, "Format (0 = none (default), 1 = FNC1 first, 2 = FNC1 second).",
              {"Format"}, GroupStep(Initial(QRFORMAT_NONE, Integer(qr<&t_QRCode::eFormat>,
                  "Invalid format for QRCode: ", Test::Zero, 0, 2, kept)), G::QRCode, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  ZV_STEP("Couldn't set format for QRCode.", BCSet_QR_Format, static_cast<int>(s.m_qrCode.eFormat));
                  return BCE_OK;
              })},
             {"QRind=INDICATOR", nullptr, "Application indicator of the format FNC1 second.",
              {"Format application indicator"}, GroupStep(Given(qr<&t_QRCode::sAppIndicator>,
                  qr<&t_QRCode::bAppIndicator>), G::QRCode, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Place 3, directly after the format at place 2, to which the indicator belongs.
                  // The text is not compared with the chosen format here.
                  if (!s.m_qrCode.sAppIndicator.empty())
                      ZV_STEP("Couldn't set format application indicator for QRCode.", BCSet_QR_FmtAppIndicatorA,
                          s.m_qrCode.sAppIndicator.c_str());
                  return BCE_OK;
              })},
             {"QRecl=LEVEL", nullptr, "Error correction level (0..3, default: 1).", {"Error correction level"},
              GroupStep(Initial(QRECL_M, Integer(qr<&t_QRCode::eECLevel>, "Invalid error correction level for QRCode: ",
                  Test::Zero, 0, 3, kept)), G::QRCode, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default is QRECL_M, a definite level, so the library is told one in each
                  // run. Level 0 exists, which is why the row uses Test::Zero.
                  ZV_STEP("Couldn't set error correction level for QRCode.", BCSet_QR_ECLevel,
                      static_cast<int>(s.m_qrCode.eECLevel));
                  return BCE_OK;
              })},
             {"QRmask=PATTERN", nullptr, "Mask pattern (-1 = automatic (default), 0..7).", {"Mask pattern"},
              GroupStep(Initial(QRMASK_AUTO, Integer(qr<&t_QRCode::eMask>, "Invalid mask pattern for QRCode: ",
                  Test::Zero, -1, 7, kept)), G::QRCode, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // -1 is a real value here, the automatic choice, and cannot also mean "not set";
                  // the call is therefore made in each run. 0 is a pattern of its own and is told
                  // from a text that is no number by Test::Zero.
                  ZV_STEP("Couldn't set mask pattern for QRCode.", BCSet_QR_Mask, static_cast<int>(s.m_qrCode.eMask));
                  return BCE_OK;
              })},
             {"QRsum=SUM", nullptr, "Structured append: number of symbols (2..16).", {"Sum"},
              GroupStep(Initial(-1, Integer(qr<&t_QRCode::nAppendSum>, "Invalid sum (structured append) for QRCode: ",
                  Test::Zero, 2, 16)), G::QRCode, 6,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes sum, index and parity; the parity is a byte
                  // of the header: an unset one (-1) goes as 255.
                  if (s.m_qrCode.nAppendSum != -1 || s.m_qrCode.nAppendIndex != -1 || s.m_qrCode.nAppendParity != -1)
                      ZV_STEP("Couldn't set structured append options for QRCode.", BCSet_QR_Append,
                          s.m_qrCode.nAppendSum, s.m_qrCode.nAppendIndex, s.m_qrCode.nAppendParity & 0xFF);
                  // --QRindex and --QRparity have no steps of their own. For example, --QRsum=3
                  // --QRindex=1 --QRparity=65 sends 3, 1 and 65; the mask leaves the numbers
                  // 0..255 as they are. Sum and index are not masked, so one of them left out goes
                  // as -1.
                  return BCE_OK;
              })},
             {"QRindex=INDEX", nullptr, "Structured append: index of this symbol (1..16).", {"Index"},
              Initial(-1, Integer(qr<&t_QRCode::nAppendIndex>, "Invalid index (structured append) for QRCode: ",
                      Test::Zero, 1, 16))},
             {"QRparity=PARITY", nullptr, "Structured append: parity byte (0..255).", {"Parity"},
              Initial(-1, Integer(qr<&t_QRCode::nAppendParity>, "Invalid parity (structured append) for QRCode: ",
                      Test::Zero, 0, 255))},
         }},
        {"Micro QRCode options:",
         G::MicroQRCode,
         true,
         {
             {"MQRversion=VERSION", nullptr, "Version (0 = automatic (default), 1..4).", {"Version"},
              Initial(MQRVER_AUTO, GroupStep(Integer(at<&S::m_eMQRVersion>, "Invalid version for Micro QRCode: ",
                  Test::Zero, 0,
                  4, kept), G::MicroQRCode, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Micro QR Code is a group apart from QR Code, with its own list and with places
                  // that start at 1 again.
                  ZV_STEP("Couldn't set version for Micro QRCode.", BCSet_MQR_Version,
                      static_cast<int>(s.m_eMQRVersion));
                  return BCE_OK;
              }))},
             {"MQRecl=LEVEL", nullptr, "Error correction level (0..3, default: 1).", {"Error correction level"},
              Initial(QRECL_M, GroupStep(Integer(at<&S::m_eMQRECLevel>,
                  "Invalid error correction level for Micro QRCode: ",
                  Test::Zero, 0, 3,
                      kept), G::MicroQRCode, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One level serves QR Code and Micro QR Code.
                  ZV_STEP("Couldn't set error correction level for Micro QRCode.", BCSet_QR_ECLevel,
                      static_cast<int>(s.m_eMQRECLevel));
                  // The level has a field of its own, apart from that of QR Code, although both
                  // end in the same library function. If the lists of both groups were run on one
                  // barcode, the later one would decide the level.
                  return BCE_OK;
              }))},
             {"MQRmask=PATTERN", nullptr, "Mask pattern (-1 = automatic (default), 0..3).", {"Mask pattern"},
              Initial(MQRMASK_AUTO, GroupStep(Integer(at<&S::m_eMQRMask>, "Invalid mask pattern for Micro QRCode: ",
                  Test::Zero,
                  -1, 3, kept), G::MicroQRCode, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // As with QR Code, -1 is the automatic choice and is sent like a pattern. The
                  // range ends at 3 here, so --MQRmask=5 is refused, while --QRmask=5 is accepted.
                  ZV_STEP("Couldn't set mask pattern for Micro QRCode.", BCSet_MQR_Mask,
                      static_cast<int>(s.m_eMQRMask));
                  return BCE_OK;
              }))},
         }},
        {"Codablock-F options:",
         G::CodablockF,
         true,
         {
             {"CBrows=ROWS", nullptr, "Number of rows (2..44).", {"Rows"},
              Initial(-1, GroupStep(Integer(at<&S::m_nCBFRows>, "Invalid number of rows for Codablock-F: ",
                  Test::Zero, 2, 44), G::CodablockF, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Bounded to 2..44 when read; -1 leaves the number of rows to the library.
                  if (s.m_nCBFRows != -1)
                      ZV_STEP("Couldn't set number of rows for Codablock-F.", BCSet_CBF_Rows, s.m_nCBFRows);
                  return BCE_OK;
              }))},
             {"CBcols=COLUMNS", nullptr, "Number of columns (4..62).", {"Columns"},
              Initial(-1, GroupStep(Integer(at<&S::m_nCBFColumns>, "Invalid number of columns for Codablock-F: ",
                  Test::Zero, 4,
                  62), G::CodablockF, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Independent of the rows: either number can be given alone, and only the one
                  // given is sent.
                  if (s.m_nCBFColumns != -1)
                      ZV_STEP("Couldn't set number of columns for Codablock-F.", BCSet_CBF_Columns, s.m_nCBFColumns);
                  return BCE_OK;
              }))},
             {"CBrowheight=HEIGHT", nullptr, "Row height (in mm).", {"Row height"},
              Initial(-1.0, GroupStep(Real(at<&S::m_dCBFRowHeight>, "Invalid row height for Codablock-F: ",
                  Test::Valid), G::CodablockF, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // A row needs some height, so 0 is treated like the default -1.0 and makes no
                  // call.
                  if (s.m_dCBFRowHeight > 0)
                      ZV_STEP("Couldn't set row height for Codablock-F.", BCSet_CBF_RowHeight,
                          Thousandths(s.m_dCBFRowHeight));
                  return BCE_OK;
              }))},
             {"CBsepheight=HEIGHT", nullptr, "Height of the row separators (in mm).", {"Row separator height"},
              Initial(-1.0, GroupStep(Real(at<&S::m_dCBFSepHeight>, "Invalid row-separator height for Codablock-F: ",
                  Test::Valid), G::CodablockF, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Here 0 is a valid height, so the limit is -0.5 and not 0 as for the row height
                  // above; only the default -1.0 and what lies near it is held back.
                  if (s.m_dCBFSepHeight > -0.5)
                      ZV_STEP("Couldn't set row-separator height for Codablock-F.", BCSet_CBF_RowSeparatorHeight,
                          Thousandths(s.m_dCBFSepHeight));
                  return BCE_OK;
              }))},
             {"CBformat=FORMAT", nullptr, "Format (0 = none (default), 1 = FNC1 first).", {"Format"},
              Initial(CBFFORMAT_NONE, GroupStep(Integer(at<&S::m_eCBFFormat>, "Invalid format for Codablock-F: ",
                  Test::Zero, 0,
                  1, kept), G::CodablockF, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The format is sent in each run, with CBFFORMAT_NONE if the option was not
                  // given.
                  ZV_STEP("Couldn't set format for Codablock-F.", BCSet_CBF_Format, static_cast<int>(s.m_eCBFFormat));
                  return BCE_OK;
              }))},
         }},
        {"Aztec Code options:",
         G::Aztec,
         true,
         {
             {"ACsize=SIZE", nullptr, "Symbol size (0 = automatic (default), 1..36).", {"Size"},
              GroupStep(Initial(AZSIZE_AUTO, Integer(aztec<&t_AztecCode::eSize>, "Invalid size for Aztec Code: ",
                  Test::Zero, 0, 36, kept)), G::Aztec, 1,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Size 0 is the automatic choice and is sent like a fixed size.
                  ZV_STEP("Couldn't set size for Aztec Code.", BCSet_Aztec_Size, static_cast<int>(s.m_aztec.eSize));
                  return BCE_OK;
              })},
             {"ACbinary", nullptr, "Enforce binary encoding.", {"Enforce binary"},
              GroupStep(Initial(0, Flag(aztec<&t_AztecCode::nBinary>)), G::Aztec, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The default 0 makes the call too, so binary encoding is switched off
                  // explicitly when the flag was not given.
                  if (s.m_aztec.nBinary != -1)
                      ZV_STEP("Couldn't set 'enforce binary mode' for Aztec Code.", BCSet_Aztec_EnforceBinaryEncoding,
                          Switch(s.m_aztec.nBinary));
                  return BCE_OK;
              })},
             {"ACecl=LEVEL", nullptr, "Error correction level (0..89 (percent)).", {"Error correction level"},
              GroupStep(Initial(-1, Percent(aztec<&t_AztecCode::nECPercent>,
                  "Invalid error correction level for Aztec Code: ")), G::Aztec, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Place 5, so this runs after the runes at 3 and the format at 4, although its
                  // row stands before theirs. No value is held back: without the option the
                  // library receives -1. The reader sets no bound either, so a number such as 95
                  // is left for the library to judge.
                  ZV_STEP("Couldn't set error correction level for Aztec Code.", BCSet_Aztec_ErrorCorrection,
                      s.m_aztec.nECPercent);
                  return BCE_OK;
              })},
             {"ACrunes", nullptr, "Create Aztec runes.", {"Runes mode"},
              GroupStep(Initial(0, Flag(aztec<&t_AztecCode::nRunes>)), G::Aztec, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Like the binary flag, sent as 0 or 1 in each run of the list.
                  if (s.m_aztec.nRunes != -1)
                      ZV_STEP("Couldn't set 'use rune mode' for Aztec Code.", BCSet_Aztec_RuneMode,
                          Switch(s.m_aztec.nRunes));
                  return BCE_OK;
              })},
             {"ACformat=FORMAT", nullptr, "Format (0 = none (default), 1 = FNC1 first, 2 = FNC1 second).",
              {"Format"},
              GroupStep(Initial(AZFORMAT_NONE, Integer(aztec<&t_AztecCode::eFormat>, "Invalid format for Aztec Code: ",
                  Test::Zero, 0, 2, kept)), G::Aztec, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // One call takes the format and its specifier.
                  ZV_STEP("Couldn't set format for Aztec Code.", BCSet_Aztec_FormatA,
                      static_cast<int>(s.m_aztec.eFormat), s.m_aztec.sFormatSpecifier.c_str());
                  // --ACspec has no step of its own; its text leaves with the call above, as an
                  // empty string if it was not given.
                  return BCE_OK;
              })},
             {"ACspec=SPECIFIER", nullptr,
              "Application indicator of the format FNC1 second (one letter or two digits).", {"Format specifier"},
              Given(aztec<&t_AztecCode::sFormatSpecifier>, aztec<&t_AztecCode::bFormatSpecifier>)},
             {"ACappend", nullptr, "Switch structured append on.", {"Structured Append"},
              GroupStep(Initial(0, Flag(aztec<&t_AztecCode::nAppend>)), G::Aztec, 6,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Sum, index and message id go with the switch.
                  if (s.m_aztec.nAppend == 1) {
                      // One message serves both calls below, so a failure of either reads the same
                      // to the user.
                      const char* line = "Couldn't set structured append options for Aztec Code.";
                      // Structured append is switched on first, then described. Both letters
                      // default to 'A', so --ACappend alone sends A and A with the message id, and
                      // without --ACappend the letters and the id are not sent at all.
                      ZV_STEP(line, BCSet_Aztec_AppendActive, 1);
                      ZV_STEP(line, BCSet_Aztec_AppendDataA, s.m_aztec.cAppendSum, s.m_aztec.cAppendIndex,
                              s.m_aztec.sMessageID.c_str());
                  }
                  return BCE_OK;
              })},
             {"ACsum=SUM", nullptr, "Structured append: number of symbols (A..Z).", {"Sum"},
              Initial('A', Letter(aztec<&t_AztecCode::cAppendSum>,
                      "Invalid sum (structured append) for Aztec Code: "))},
             {"ACindex=INDEX", nullptr, "Structured append: index of this symbol (A..Z).", {"Index"},
              Initial('A', Letter(aztec<&t_AztecCode::cAppendIndex>,
                      "Invalid index (structured append) for Aztec Code: "))},
             {"ACmessage=ID", nullptr, "Structured append: message id.", {"Message Id"},
              Given(aztec<&t_AztecCode::sMessageID>, aztec<&t_AztecCode::bMessageID>)},
         }},
        {"RSS Expanded Stacked options:",
         G::RSSExpandedStacked,
         true,
         {
             {"RSSseg=SEGMENTS", nullptr, "Segments per row (an even number, 2..22).", {"Segments per row"},
              Step(Initial(-1, EvenInteger(at<&S::m_nRSSSegmPerRow>,
                  "Invalid segments per row (RSS Expanded Stacked): ",
                          "Invalid segments per row (RSS Expanded Stacked), an even number is needed: ", 2, 22)), 101,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The section belongs to RSS Expanded Stacked, but the row is built with Step
                  // and not with GroupStep, so the call is part of the main chain, at place 101,
                  // just before the barcode type at 102.
                  if (s.m_nRSSSegmPerRow > 0)
                      ZV_STEP("Could not set segments per row (RSS Expanded Stacked).", BCSet_RSS_SegmPerRow,
                              s.m_nRSSSegmPerRow);
                  return BCE_OK;
              })},
         }},
        {"Composite barcode options:",
         P::Composite,
         false,
         {
             {"CCtype=TYPE", nullptr, "Composite component (\"none\", \"auto\", \"A\", \"B\" or \"C\").",
              {"CC Type"},
              Step(Initial(CC_NONE, Keyword(at<&S::m_eCCType>, c_ccTypes,
                      "Composite component type must be set to 'none', 'auto', 'A', 'B' or 'C'.")), 103,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The last place of the main chain, 103, so the component is set after the
                  // barcode type. The default CC_NONE is not singled out: whatever is not negative
                  // is sent.
                  if (s.m_eCCType >= 0)
                      ZV_STEP("Couldn't set composite component type.", BCSet2DCompositeComponent,
                              static_cast<int>(s.m_eCCType));
                  return BCE_OK;
              })},
         }},
        {"Multiple barcodes options:",
         P::Multiple,
         true,
         {
             {"multiple=STATE", nullptr,
              "Split the data over several barcodes; STATE = \"on\" or \"off\" (default).", {},
              GroupStep(Initial(false, Keyword(at<&S::m_bMultiple>, c_onOff,
                  "'Multiple' must be set to 'on' or 'off'.")), G::Multiple, 1,
              [](S&, tag_BarCode* bc) -> BCRESULT {
                  // Switches the feature on without looking at m_bMultiple, the field that the
                  // option sets. The list of the group Multiple must therefore be run only when
                  // several barcodes are wanted; running it is what enables them.
                  ZV_STEP("Couldn't enable multiple barcodes.", BCSet_MultiBC_Enabled, 1);
                  return BCE_OK;
              })},
             {"rows=ROWS", nullptr, "Number of rows of barcodes.", {"Rows"},
              GroupStep(Initial(-1, Integer(at<&S::m_nMultiRows>, "Invalid number of rows (multiple barcodes): ",
                  Test::None, 1)), G::Multiple, 2,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // The range starts at 1 and has no upper end, so 0 and texts that are no number
                  // are refused without a further test. The default -1 makes no call.
                  if (s.m_nMultiRows > 0)
                      ZV_STEP("Couldn't set rows of multiple barcodes.", BCSet_MultiBC_Rows, s.m_nMultiRows);
                  return BCE_OK;
              })},
             {"columns=COLUMNS", nullptr, "Number of columns of barcodes.", {"Columns"},
              GroupStep(Initial(-1, Integer(at<&S::m_nMultiColumns>, "Invalid number of columns (multiple barcodes): ",
                  Test::None, 1)), G::Multiple, 3,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Same rule as for the rows; a number of columns given alone is sent alone.
                  if (s.m_nMultiColumns > 0)
                      ZV_STEP("Couldn't set columns of multiple barcodes.", BCSet_MultiBC_Columns, s.m_nMultiColumns);
                  return BCE_OK;
              })},
             {"hdist=DISTANCE", nullptr, "Minimal horizontal distance between the barcodes (in mm).",
              {"Horizontal distance"},
              GroupStep(Initial(-1.0, Real(at<&S::m_dMultiHDist>, "Invalid horizontal distance (multiple barcodes): ",
                  Test::Valid)), G::Multiple, 4,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // A distance of 0 makes no call, just like the default -1.0.
                  if (s.m_dMultiHDist > 0)
                      ZV_STEP("Couldn't set horizontal distance of multiple barcodes.", BCSet_MultiBC_HDist,
                              Thousandths(s.m_dMultiHDist));
                  return BCE_OK;
              })},
             {"vdist=DISTANCE", nullptr, "Minimal vertical distance between the barcodes (in mm).",
              {"Vertical distance"},
              GroupStep(Initial(-1.0, Real(at<&S::m_dMultiVDist>, "Invalid vertical distance (multiple barcodes): ",
                  Test::Valid)), G::Multiple, 5,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Independent of the horizontal distance; each has its own field, place and
                  // call.
                  if (s.m_dMultiVDist > 0)
                      ZV_STEP("Couldn't set vertical distance of multiple barcodes.", BCSet_MultiBC_VDist,
                              Thousandths(s.m_dMultiVDist));
                  return BCE_OK;
              })},
             {"datalimit=LIMIT", nullptr, "Maximal number of data bytes per barcode.", {"Data limit"},
              GroupStep(Initial(-1, Integer(at<&S::m_nMultiDataLimit>, "Invalid data limit (multiple barcodes): ",
                  Test::None, 1)), G::Multiple, 6,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Counted in bytes of data, from 1 up; without the option no limit is set here.
                  if (s.m_nMultiDataLimit > 0)
                      ZV_STEP("Couldn't set data limit of multiple barcodes.", BCSet_MultiBC_DataLimit,
                              s.m_nMultiDataLimit);
                  return BCE_OK;
              })},
             {"dynamicsize=MODE", nullptr,
              "Direction in which the barcodes may grow beyond the rectangle (\"none\", \"horizontal\" or "
              "\"vertical\").",
              {"Dynamic size (bounding rectangle)"},
              GroupStep(Initial(DYNRECT_NONE, Keyword(at<&S::m_eDynamicSize>, c_dynamicSizes,
                      "Dynamic size for multiple barcodes must be set to 'none', 'horizontal', or 'vertical'.")),
                  G::Multiple, 7,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Sent even as DYNRECT_NONE, so a run of the list always fixes whether the
                  // rectangle may grow.
                  ZV_STEP("Couldn't set dynamic bounding rectangle of multiple barcodes.",
                          BCSet_MultiBC_DynamicBoundingRect, static_cast<int>(s.m_eDynamicSize));
                  return BCE_OK;
              })},
             {"structapp=MODE", nullptr,
              "Structured append between the barcodes (\"none\" (default), \"standard\" or \"zorvanta\").",
              {"Structured append"},
              GroupStep(Initial(STRUCTAPP_NONE, Keyword(at<&S::m_eStructApp>, c_structApps,
                      "Structured append of multiple barcodes must be set to 'none', 'standard', or 'zorvanta'.")),
                  G::Multiple, 8,
              [](S& s, tag_BarCode* bc) -> BCRESULT {
                  // Also sent in each run, at the last place of its group, after rows, columns,
                  // distances and the data limit.
                  ZV_STEP("Couldn't set structured append mode of multiple barcodes.", BCSet_MultiBC_StructApp,
                          static_cast<int>(s.m_eStructApp));
                  return BCE_OK;
              })},
         }},
        {"Deprecated parameters:",
         P::General,
         true,
         {
             {"guardline=WIDTH", nullptr, "Replaced by \"bearerwidth\".", {"Guard width", 7},
              Initial(0.0, Real(at<&S::m_dGuardWidth>, "Invalid guardline width: ", Test::Valid))},
             {"fennicdefaults", nullptr, "Replaced by \"--defaultset=1\".", {}, Flag(at<&S::m_bDefaultSet>)},
         }},
    };
    // clang-format on
}

// The option's long name: its text up to the '=' (no option's text starts
// with one). The first letters rule out most options without measuring
// the text; an empty name meets the string's terminator there.
bool Names(const char* option, const std::string& name)
{
    // strcspn measures the name: 4 for "data=DATA", the whole text for "nooverhead". The whole of
    // the given name is compared with that part, so neither "dat" nor "datafile" matches "data",
    // and capitals count. A row without an option text has a null pointer and matches nothing.
    return option && option[0] == name[0] &&
           name.compare(0, std::string::npos, option, std::strcspn(option, "=")) == 0;
}

// name == text, the first letters compared first.
bool Is(const char* text, const std::string& name) { return text && text[0] == name[0] && name == text; }

}  // namespace

const std::vector<OptionSection>& BarcodeOptionTable()
{
    // Built at the first call, which C++ guards against several threads, and not changed
    // afterwards. That matters because the lists below keep pointers into it, and a function-local
    // static is ready whenever another static object asks for it.
    static const std::vector<OptionSection> table = Build();
    return table;
}

namespace {

// The table's values that keep, in the table's order.
std::vector<const OptionValue*> ValuesWhere(bool (*keep)(const OptionValue&))
{
    // Holds pointers into the static table and no copies, so they stay valid as long as the table
    // does. Callers must not delete them.
    std::vector<const OptionValue*> list;
    for (const OptionSection& section : BarcodeOptionTable())
        for (const BarcodeOption& o : section.options)
            if (keep(o.value)) list.push_back(&o.value);
    return list;
}

}  // namespace

const std::vector<const OptionValue*>& BarcodeOptionDefaults()
{
    // hasInitial is set by the builder Initial alone, so exactly the rows wrapped in it have to
    // qualify here. Rows without it, such as the texts built with Given, are not reset through
    // this list.
    static const std::vector<const OptionValue*> defaults =
        ValuesWhere([](const OptionValue& v) { return v.hasInitial; });
    return defaults;
}

const std::vector<const OptionValue*>& BarcodeOptionSteps(SymbologyGroup group)
{
    // All lists are built together at the first call: the values with a step are picked from the
    // table, dealt out by group and then sorted. The group number serves as an index without a
    // check, so c_nStepLists has to be larger than the largest group number in use.
    static const std::vector<std::vector<const OptionValue*>> steps = [] {
        std::vector<std::vector<const OptionValue*>> lists(c_nStepLists);
        for (const OptionValue* v : ValuesWhere([](const OptionValue& v) { return v.apply != nullptr; }))
            lists[static_cast<size_t>(v->applyGroup)].push_back(v);
        // Steps with equal places keep the order of the table, which a plain sort would not
        // promise. Gaps do no harm, since only the order counts. The Aztec rows, for example,
        // stand with the places 1, 2, 5, 3, 4, 6 and come out as size, binary, runes, format,
        // error correction and append.
        for (auto& list : lists)
            std::stable_sort(list.begin(), list.end(),
                             [](const OptionValue* a, const OptionValue* b) { return a->applyPlace < b->applyPlace; });
        return lists;
    }();
    return steps[static_cast<size_t>(group)];
}

// Finds the row by long name, short name or alias and leaves the rest to its reader, whose result
// is returned. The names in the table have no leading dashes, so the caller passes the name
// without them. The search stops at the first match: of two rows with the same name only the
// earlier one could be reached.
BCRESULT BarcodeSettings::ParseSingleArgument(std::string name, Parser::ArgumentParser& parser)
{
    for (const OptionSection& section : BarcodeOptionTable()) {
        for (const BarcodeOption& o : section.options) {
            // Rows that are only shown have no reader; calling through the null pointer would be
            // undefined.
            if (!o.value.read) continue;
            if (Names(o.option, name) || Is(o.shortName, name) || Is(o.alias, name)) {
                // The context refers to name, this function's own copy, which lives until the
                // reader has returned. The scratch value starts empty for each option.
                OptionContext context{*this, parser, name, {}};
                return o.value.read(context, o.value);
            }
        }
    }
    // No row matched. The caller gets the same code as for a refused value, and the parser has not
    // been asked for a value, so whatever follows the unknown name is still there.
    PrintWrongParam(name);
    return BCE_INVALID_PARAMETER;
}

}  // namespace Settings
