// The vocabulary of the program's own options: output, configuration file,
// filter and escape options, error handling and logging, and the
// informative options.
#include "ProgramOptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "AppSettings.h"
#include "Trace.h"
#include "Util.h"

namespace Settings {

namespace {

using A = AppSettings;

// The option's name is not added here, so each message must make clear by itself which option was
// refused.
void Error(const std::string& text) { Trace::g_trace().WriteLnExt(text, Trace::c_eTraceLevelError); }

// Fetches the value into the context; false after the missing-value message.
bool Fetch(ProgramContext& c)
{
    // Leaves the text in c.value, where the readers pick it up. They turn false into
    // c_nResultNoData and keep BCE_INVALID_PARAMETER for a value that is there but refused. The
    // message uses c.name, so that must be set before a reader runs.
    if (c.parser.GetNextValue(c.value) == BCE_OK) return true;
    c.settings.PrintMissingValue(c.name);
    return false;
}

// For a std::string argument this overload wins over the template below, so texts that come from
// users pass through Printable before they reach the dump. Numbers, flags and enumerations take
// the template.
std::string DumpText(const std::string& value) { return Utilities::Printable(value); }
template <typename T>
std::string DumpText(const T& value)
{
    return Utilities::ToString(value);
}

// The field is a template argument, so each option gets a plain function of its own whose address
// fits the row's show pointer, with nothing to capture.
template <auto field>
std::string Show(const A& s)
{
    return DumpText(s.*field);
}

// A keyword: upper-cased and compared whole; a refused one leaves the field
// as it was.
template <class T>
BCRESULT Choose(ProgramContext& c, const ProgramOption& o, T& field)
{
    if (!Fetch(c)) return c_nResultNoData;
    // Changes c.value in place, so the keywords in the choice tables must be spelled in capitals:
    // "Pcl" becomes "PCL" and matches, while a table entry "Pcl" could never be found.
    Utilities::ToUpper(c.value);
    const Choice* choice = FindChoice(c.value, o.choices, o.choiceCount);
    if (!choice) {
        Error(o.message);
        return BCE_INVALID_PARAMETER;
    }
    // The cast lets one reader serve enumerations and flags alike: "ignore" finds the value 1 and
    // stores true in a bool field, "message" finds 0 and stores false.
    field = static_cast<T>(choice->value);
    return BCE_OK;
}

// A row with this reader must also pass through Choosing, which supplies the keywords and the
// message that Choose works from.
template <auto field>
BCRESULT ReadKeyword(ProgramContext& c, const ProgramOption& o)
{
    return Choose(c, o, c.settings.*field);
}

// A text, stored even when the value is missing.
template <auto field>
BCRESULT ReadText(ProgramContext& c, const ProgramOption&)
{
    // Without a value, the field receives whatever GetNextValue left in c.value. Use the order of
    // ReadStreamFiles instead where the old setting must survive.
    const bool ok = Fetch(c);
    c.settings.*field = c.value;
    return ok ? BCE_OK : c_nResultNoData;
}

// An escape token: an empty one would be found everywhere, or end a
// sequence at once.
template <auto field>
BCRESULT ReadToken(ProgramContext& c, const ProgramOption& o)
{
    // ReadText has already replaced the field when the test for an empty text runs. The result
    // code is therefore the only sign of a refusal; the former token is not put back.
    const BCRESULT rc = ReadText<field>(c, o);
    if (rc != BCE_OK) return rc;
    if (!c.value.empty()) return BCE_OK;
    Error(o.message);
    return BCE_INVALID_PARAMETER;
}

// An offset: stored first, then tested.
template <auto field>
BCRESULT ReadOffset(ProgramContext& c, const ProgramOption& o)
{
    if (!Fetch(c)) return c_nResultNoData;
    const double number = Utilities::AtoF(c.value);
    c.settings.*field = number;
    if (Utilities::IsValid(number, c.value)) return BCE_OK;
    // The refused text is appended directly, so the message of an offset row has to end in a colon
    // and a space, unlike the full sentences of the keyword rows.
    Error(o.message + Utilities::Printable(c.value));
    return BCE_INVALID_PARAMETER;
}

// Takes nothing from the parser, so the text that follows is left for the next option. A flag can
// only be switched on this way; ResetProgramOptions is what puts it back to false.
template <auto field>
BCRESULT ReadFlag(ProgramContext& c, const ProgramOption&)
{
    c.settings.*field = true;
    return BCE_OK;
}

BCRESULT ReadMemory(ProgramContext& c, const ProgramOption&)
{
    if (!Fetch(c)) return c_nResultNoData;
    // Read into a type wider than the field, so that a size beyond 32 bits is seen before it is
    // narrowed: 4294967296 is refused below, where a direct cast would have made it 0.
    const long long number = Utilities::AtoLL(c.value);
    if (number <= 0) {
        Error("Size of memory must be a value greater 0.");
        return BCE_INVALID_PARAMETER;
    }
    // The number is positive here, so the cast to unsigned cannot wrap a negative value into a
    // large one. 4294967295 is the largest size accepted.
    if (static_cast<unsigned long long>(number) > UINT32_MAX) {
        Error("Size of memory must not be greater than " + std::to_string(UINT32_MAX) + ".");
        return BCE_INVALID_PARAMETER;
    }
    // The only write to the field, reached after both range tests, so a refused size leaves the
    // former one in place.
    c.settings.m_nMemorySize = static_cast<uint32_t>(number);
    return BCE_OK;
}

// The output names a barcode: asked for on the command line, no data is a
// failure.
BCRESULT ReadOutput(ProgramContext& c, const ProgramOption& o)
{
    const BCRESULT rc = ReadText<&A::m_sOutputFile>(c, o);
    // An output named in the configuration file is merely a default: it is stored, but does not
    // turn missing data into a failure.
    if (rc == BCE_OK && !c.readingIniFile) c.settings.m_bBarcodeRequested = true;
    return rc;
}

BCRESULT ReadErrorFile(ProgramContext& c, const ProgramOption& o)
{
    const BCRESULT rc = ReadText<&A::m_sErrorFile>(c, o);
    // Leaves before the trace object is touched, so that a missing name does not switch on logging
    // to a file. With a name, the switch happens as soon as the option is read, not after all
    // options are parsed.
    if (rc != BCE_OK) return rc;
    Trace::g_trace().SetErrorFileName(c.value);
    Trace::g_trace().UseErrorFile(true);
    return BCE_OK;
}

BCRESULT ReadTrace(ProgramContext& c, const ProgramOption& o)
{
    // A local variable takes the place of a settings field, because the level is kept by the trace
    // object. Its starting value is never passed on: SetTraceLevel is called only after Choose has
    // stored a level.
    Trace::e_TraceLevel level = Trace::c_eTraceLevelOff;
    const BCRESULT rc = Choose(c, o, level);
    if (rc == BCE_OK) Trace::g_trace().SetTraceLevel(level);
    return rc;
}

// Kept only when given: a missing value leaves the folder as it was.
BCRESULT ReadStreamFiles(ProgramContext& c, const ProgramOption&)
{
    if (!Fetch(c)) return c_nResultNoData;
    c.settings.m_sStreamFileFolder = c.value;
    return BCE_OK;
}

// Like nostderr and trace, this changes only the trace object. No settings field records it, so
// the dump does not show it and ResetProgramOptions does not undo it.
BCRESULT Syslog(ProgramContext&, const ProgramOption&)
{
    Trace::g_trace().UseSyslog(true);
    return BCE_OK;
}

BCRESULT NoStderr(ProgramContext&, const ProgramOption&)
{
    Trace::g_trace().UseStderr(false);
    return BCE_OK;
}

template <void (*show)(const A&)>
BCRESULT Inform(ProgramContext& c, const ProgramOption&)
{
    // Prints at the moment the option is read and then only sets helpShown. Ending the program, as
    // the help text of some of these options promises, is left to the caller.
    show(c.settings);
    c.helpShown = true;
    return BCE_OK;
}
// These four turn member functions into plain functions of one signature, which Inform needs for
// its template argument.
void BarcodeHelp(const A& s) { s.m_barcodeSettings.PrintHelp(); }
void Help(const A& s) { s.PrintHelp(); }
void ShortHelp(const A& s) { s.PrintShortHelp(); }
void Version(const A& s) { s.PrintVersion(); }

// The kinds of row.
ProgramOption Row(const char* option, const char* shortName, std::vector<const char*> help,
                  BCRESULT (*read)(ProgramContext&, const ProgramOption&))
{
    // Fills the first three members by position, so their order in ProgramOption matters; the
    // helpers below add the rest. The row keeps the bare pointers to its texts, so these must be
    // literals or otherwise outlive the table.
    ProgramOption o{option, shortName, std::move(help)};
    o.read = read;
    return o;
}
// Puts the field's default: its empty value (nullptr), a value of its
// type, or what a function works out.
template <auto field, auto initial>
void Reset(A& s)
{
    // Only the branch that fits is compiled, so the other two need not be valid for the field's
    // type. With nullptr a text becomes empty, a flag false and an offset 0; 65536u is assigned as
    // it is; IniFileBesideProgram is called with the record and sets the field itself.
    if constexpr (std::is_null_pointer_v<decltype(initial)>)
        s.*field = {};
    else if constexpr (std::is_invocable_v<decltype(initial), A&>)
        initial(s);
    else
        s.*field = initial;
}

// The option keeps a field: the dump shows it, and it has a default.
template <auto field, auto initial = nullptr>
ProgramOption Shown(ProgramOption o, const char* label, int place)
{
    // Takes the row by value and hands it back, as the other helpers do, so that the calls can be
    // nested. The reader inside the row names its field separately: both must name the same one,
    // or the dump and the default would belong to a different field than the option sets.
    o.dumpLabel = label;
    o.dumpPlace = place;
    o.show = &Show<field>;
    o.reset = &Reset<field, initial>;
    return o;
}

// Named arrays, because a string literal cannot be a template argument while an array of static
// storage can. The help texts of escapebegin and escapeend repeat these values and must change
// with them.
constexpr char c_sEscBegin[] = "$_zvts";
constexpr char c_sEscEnd[] = "$_zvte";

// The configuration file is looked for beside the program.
void IniFileBesideProgram(A& s) { s.m_sIniFile = Utilities::GetApplicationPath() + "zorvanta.conf"; }
// Marks a row for ProgramOptionsSummary; of the rows in Build, output and filter carry the mark.
ProgramOption Summary(ProgramOption o)
{
    o.summary = true;
    return o;
}
ProgramOption Refusing(ProgramOption o, const char* message)
{
    // Keyword and token rows give a whole sentence here; offset rows give a beginning that the
    // refused value completes.
    o.message = message;
    return o;
}
template <size_t n>
ProgramOption Choosing(ProgramOption o, const Choice (&choices)[n], const char* message)
{
    // The length n is deduced from the array, so the count cannot drift from the table. Only the
    // address is kept, which is why the choice tables stand at namespace scope and not inside
    // Build.
    o.choices = choices;
    o.choiceCount = n;
    return Refusing(std::move(o), message);
}

// Automatic detection is not a keyword: c_eStreamTypeAuto comes only from the reset, and
// "stream=auto" is refused. In the same way, no insert keyword leads back to c_eInsertModeNone.
constexpr Choice c_streamTypes[] = {{"PS", c_eStreamTypePS}, {"PCL", c_eStreamTypePCL}};
constexpr Choice c_insertModes[] = {{"BEFORELINE", c_eInsertModeBeforeLine},
                                    {"AFTERLINE", c_eInsertModeAfterLine},
                                    {"BEFORESTRING", c_eInsertModeBeforeString},
                                    {"AFTERSTRING", c_eInsertModeAfterString}};
constexpr Choice c_onOff[] = {{"ON", 1}, {"OFF", 0}};
constexpr Choice c_traceLevels[] = {{"OFF", Trace::c_eTraceLevelOff},
                                    {"VERBOSE", Trace::c_eTraceLevelVerbose},
                                    {"INFO", Trace::c_eTraceLevelInfo},
                                    {"WARNING", Trace::c_eTraceLevelWarning},
                                    {"ERROR", Trace::c_eTraceLevelError}};
// The values go into fields that say "ignore", hence 1 for IGNORE and 0 for MESSAGE.
constexpr Choice c_actions[] = {{"IGNORE", 1}, {"MESSAGE", 0}};

// The order of sections and rows here is the order of the help, and the first row that matches a
// name wins. The dump follows the place numbers instead: linebyline stands between places 10 and
// 11 here but is dumped last, with place 19.
std::vector<ProgramSection> Build()
{
    // clang-format off
    ProgramOption streamFiles = Row("streamfiles=FOLDER", nullptr, {}, &ReadStreamFiles);
    // None of the helpers sets this mark, so the row is prepared apart from the table. It has
    // neither help lines nor a dump label, and so appears in neither text.
    streamFiles.iniFileOnly = true;
    // Set by hand because the row does not go through Shown. Without it, a reset would keep the
    // folder of an earlier run over the options.
    streamFiles.reset = &Reset<&A::m_sStreamFileFolder, nullptr>;
    return {
        {"General options:", true, {
            Shown<&A::m_nMemorySize, 65536u>(Row("memory=SIZE", nullptr, {}, &ReadMemory), "MemorySize", 1),
            Shown<&A::m_sOutputFile>(Summary(Row("output=FILE", "o", {"Write output to FILE."}, &ReadOutput)),
                                     "OutputFile", 2),
            Shown<&A::m_sIniFile, &IniFileBesideProgram>(Row("inifile=FILE", nullptr, {"Set pathname of ini-file to FILE."},
                                      &ReadText<&A::m_sIniFile>), "IniFile", 18),
            Shown<&A::m_dGlobalXOffset>(Refusing(Row("globalxoffset=X", nullptr,
                                                     {"Offset for x position is set to X (in mm)."},
                                                     &ReadOffset<&A::m_dGlobalXOffset>),
                                                 "Invalid global x offset: "), "Global x offset", 3),
            Shown<&A::m_dGlobalYOffset>(Refusing(Row("globalyoffset=Y", nullptr,
                                                     {"Offset for y position is set to Y (in mm)."},
                                                     &ReadOffset<&A::m_dGlobalYOffset>),
                                                 "Invalid global y offset: "), "Global y offset", 4),
            // Who runs the filter chooses the folder, never a print job.
            streamFiles,
        }},
        {"Filter options:", true, {
            Shown<&A::m_bFilter>(Summary(Row("filter", nullptr, {"Filter data from stdin."}, &ReadFlag<&A::m_bFilter>)),
                                 "Filter Flag", 5),
            Shown<&A::m_eStreamType, c_eStreamTypeAuto>(Choosing(Row("stream=TYPE", nullptr,
                                                  {"Type of input stream ('PS' or 'PCL')",
                                                   "The type is detected automatically if this option",
                                                   "is missing."},
                                                  &ReadKeyword<&A::m_eStreamType>),
                                              c_streamTypes, "Stream type must be 'PS' or 'PCL'."),
                                     "Stream Type", 6),
            Shown<&A::m_sEscBegin, c_sEscBegin>(Refusing(Row("escapebegin=STRING", nullptr,
                                                {"STRING identifies the begin of a barcode",
                                                 "escape sequence (default: \"$_zvts\")."},
                                                &ReadToken<&A::m_sEscBegin>),
                                            "Begin of escape sequence must not be empty."),
                                   "Begin of Escape Sequence", 7),
            Shown<&A::m_sEscEnd, c_sEscEnd>(Refusing(Row("escapeend=STRING", nullptr,
                                              {"STRING identifies the end of a barcode",
                                               "escape sequence (default: \"$_zvte\")."},
                                              &ReadToken<&A::m_sEscEnd>),
                                          "End of escape sequence must not be empty."),
                                 "End of Escape Sequence", 8),
            Shown<&A::m_eInsertMode, c_eInsertModeNone>(Choosing(Row("insert=MODE", nullptr,
                                                  {"Set insert mode for barcode data to MODE",
                                                   "(\"beforeline\", \"afterline\", \"beforestring\"",
                                                   "or \"afterstring\")."},
                                                  &ReadKeyword<&A::m_eInsertMode>),
                                              c_insertModes,
                                              "Insert mode must be 'beforeline', 'afterline', 'beforestring' or "
                                              "'afterstring'."),
                                     "Insert Mode", 9),
            Shown<&A::m_sInsertPattern>(Row("insertpattern=TEXT", nullptr,
                                            {"TEXT is a pattern that describes in which line",
                                             "of the input stream the barcode will be placed."},
                                            &ReadText<&A::m_sInsertPattern>),
                                        "Insert Pattern", 10),
            Shown<&A::m_bLineByLine>(Row("linebyline", nullptr, {"Filter data line by line."},
                                         &ReadFlag<&A::m_bLineByLine>),
                                     "Filter Line-by-Line Flag", 19),
            Shown<&A::m_bPCLReset>(Row("pclreset", nullptr, {"Create reset command for PCL files"},
                                       &ReadFlag<&A::m_bPCLReset>),
                                   "PCL Reset", 11),
            Shown<&A::m_bSAP>(Row("SAP", "S", {"This flag should be set in SAP(R) environments."},
                                  &ReadFlag<&A::m_bSAP>),
                              "SAP Flag", 12),
            Shown<&A::m_bOstrel>(Choosing(Row("ostrel=STATE", nullptr,
                                              {"Turn Ostrel sequence handling on or off; ",
                                               "STATE = \"on\" or \"off\" (default)."},
                                              &ReadKeyword<&A::m_bOstrel>),
                                          c_onOff, "Ostrel state must be set to 'on' or 'off'."),
                                 "Ostrel Flag", 13),
        }},
        {"Compatibility options:", true, {
            Shown<&A::m_bV1Format>(Row("v1format", nullptr,
                                       {"All barcode escape sequences will be interpreted ",
                                        "as Zorvanta v1.x barcode escape sequences. ",
                                        "If this flag is set in the ini-file, command",
                                        "line parameters will be interpreted as ",
                                        "Zorvanta v1.x parameters."},
                                       &ReadFlag<&A::m_bV1Format>),
                                   "v1format Flag", 14),
        }},
        {"Error message and debug options:", true, {
            Shown<&A::m_sErrorFile>(Row("errorfile=FILE", nullptr, {"Save error messages in FILE."},
                                        &ReadErrorFile),
                                    "ErrorFile", 17),
            Row("syslog", nullptr, {"Log messages using syslog."}, &Syslog),
            Row("nostderr", nullptr, {"Do not write messages to stderr."}, &NoStderr),
            Choosing(Row("trace=LEVEL", nullptr,
                         {"Set trace level to LEVEL (\"error\" (default), ",
                          "\"warning\", \"info\" or \"verbose\")."},
                         &ReadTrace),
                     c_traceLevels, "Trace level must be 'off', 'verbose', 'info', 'warning' or 'error'."),
        }},
        {nullptr, false, {
            Shown<&A::m_bIgnoreBarcodeError>(Choosing(Row("onerror=ACTION", nullptr,
                                                          {"Ignore barcode errors (except missing data) ",
                                                           "or write error message.",
                                                           "ACTION = \"ignore\" or \"message\" (default)."},
                                                          &ReadKeyword<&A::m_bIgnoreBarcodeError>),
                                                      c_actions, "On-Error-Action must be 'ignore' or 'message'."),
                                             "Ignore Barcode Error Flag", 15),
            Shown<&A::m_bIgnoreNoData>(Choosing(Row("onnodata=ACTION", nullptr,
                                                    {"Ignore missing barcode data or write error ",
                                                     "message.",
                                                     "ACTION = \"ignore\" or \"message\" (default)."},
                                                    &ReadKeyword<&A::m_bIgnoreNoData>),
                                                c_actions, "On-No-Data-Action must be 'ignore' or 'message'."),
                                       "Ignore No Data Flag", 16),
        }},
        {"Informative output:", true, {
            Row("barcodesettings", "s", {"Display options for barcode settings."}, &Inform<&BarcodeHelp>),
            Row("help", "?", {"Display this help and exit."}, &Inform<&Help>),
            Row("shorthelp", nullptr, {"Display a short help text."}, &Inform<&ShortHelp>),
            Row("version", nullptr, {"Output version information and exit."}, &Inform<&Version>),
        }},
    };
    // clang-format on
}

// The option's long name: its text up to the '='; the first letters rule
// out most options without measuring the text.
bool Names(const ProgramOption& o, const std::string& name)
{
    // The compare covers the whole name against the text before the '=', or all of it when there
    // is none: "output" matches "output=FILE", but "out" and "outputs" do not. Capitals count, so
    // "sap" does not find SAP. An empty name yields a null character here and matches no row.
    return (o.option[0] == name[0] &&
            name.compare(0, std::string::npos, o.option, std::strcspn(o.option, "=")) == 0) ||
           (o.shortName && name == o.shortName);
}

// With any set, an option is found wherever it was given. Otherwise a row marked iniFileOnly is
// passed over outside the configuration file, and the result is the same null pointer as for an
// unknown name.
const ProgramOption* Find(const std::string& name, bool any, bool readingIniFile)
{
    for (const ProgramSection& section : ProgramOptionTable())
        for (const ProgramOption& o : section.options)
            if (Names(o, name) && (any || readingIniFile || !o.iniFileOnly)) return &o;
    return nullptr;
}

// Column in which descriptions start (1-based).
constexpr size_t c_nDescColumn = 29;

}  // namespace

const std::vector<ProgramSection>& ProgramOptionTable()
{
    // Built at the first call, so it does not depend on the order in which static objects of
    // different source files are set up. The table is not changed afterwards, so pointers to its
    // rows stay valid for callers to keep.
    static const std::vector<ProgramSection> table = Build();
    return table;
}

void ResetProgramOptions(AppSettings& settings)
{
    // Rows without a reset are skipped, such as syslog and the informative ones.
    // m_bBarcodeRequested, which ReadOutput sets, belongs to no row's reset and is not touched
    // here.
    for (const ProgramSection& section : ProgramOptionTable())
        for (const ProgramOption& o : section.options)
            if (o.reset) o.reset(settings);
}

const ProgramOption* FindProgramOption(const std::string& name, bool readingIniFile)
{
    // Null covers two cases, an unknown name and streamfiles given outside the configuration file,
    // so the caller cannot tell them apart from this result alone.
    return Find(name, false, readingIniFile);
}

bool ProgramOptionTakesValue(const std::string& name)
{
    // Asks without regard to where the option was given, so the answer for streamfiles is true
    // even on the command line, where FindProgramOption does not find it.
    const ProgramOption* o = Find(name, true, true);
    // The '=' in the option's text is the only mark of a value, so a row whose reader calls Fetch
    // must have one. An unknown name answers false.
    return o && std::strchr(o->option, '=');
}

namespace {

// The option's lines in a help: its names, then its description from the
// column on.
void AppendHelp(std::string& out, const ProgramOption& o)
{
    const std::string indent(c_nDescColumn - 1, ' ');
    std::string head = HelpHead(o.shortName, o.option);
    // Pads to 28 characters, so that the description starts in column 29, yet always leaves at
    // least one space: a head of 10 characters grows to 28, one of 30 to 31, and its first
    // description line then starts further right.
    head.resize(std::max(head.size() + 1, indent.size()), ' ');
    for (const char* line : o.help) {
        out += head;
        out += line;
        out += '\n';
        // From the second line on, the names give way to blanks, so the rest of the description
        // lines up in the column.
        head = indent;
    }
}

}  // namespace

std::string ProgramOptionsHelp()
{
    std::string out;
    for (const ProgramSection& section : ProgramOptionTable()) {
        // A section without a heading carries on the one before it: onerror and onnodata follow
        // the error message options after a blank line, with no title of their own.
        if (section.heading) {
            out += section.heading;
            out += '\n';
        }
        // Rows without a description, memory and streamfiles, stay out of the help although they
        // are read like the others.
        for (const ProgramOption& o : section.options)
            if (!o.help.empty()) AppendHelp(out, o);
        if (section.blankAfter) out += '\n';
    }
    return out;
}

std::string ProgramOptionsSummary()
{
    std::string out;
    for (const ProgramSection& section : ProgramOptionTable())
        for (const ProgramOption& o : section.options)
            if (o.summary) AppendHelp(out, o);
    return out;
}

std::string ProgramOptionsDump(const AppSettings& settings)
{
    // Pointers into the static table, so that sorting moves no rows and leaves the order of the
    // help alone.
    std::vector<const ProgramOption*> lines;
    for (const ProgramSection& section : ProgramOptionTable())
        for (const ProgramOption& o : section.options)
            if (o.dumpLabel) lines.push_back(&o);
    // Sorting is stable, so two rows given the same place would keep their table order. For
    // example, inifile is the third row of the table but has place 18 and comes next to last.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ProgramOption* a, const ProgramOption* b) { return a->dumpPlace < b->dumpPlace; });
    std::string out;
    for (const ProgramOption* o : lines) {
        // The line break goes in front, so the dump starts with one and ends without one.
        out += '\n';
        out += o->dumpLabel;
        out += " = ";
        // Called without a test for null: a row that has a dump label must also have show, and
        // Shown sets both together.
        out += o->show(settings);
    }
    return out;
}

}  // namespace Settings
