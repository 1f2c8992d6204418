// The barcode options in one table: for each option its names, the field it
// sets and how it reads its value, its entry in the help and its line in the
// dump. The parser, the help text and ToString all read it, so that an
// option is written down once.
#ifndef ZORVANTA_APP_BARCODEOPTIONS_H
#define ZORVANTA_APP_BARCODEOPTIONS_H

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "BarcodeSettings.h"

namespace Settings {

// The sections of the dump, in the order it writes them. Of the
// symbologies' sections it writes the one of the record's type.
enum class DumpPart { General, Position, Text, Filtering, Symbology, Composite, Multiple };
inline constexpr int c_nDumpParts = static_cast<int>(DumpPart::Multiple) + 1;

// The dump section a section of options shows in: a part, or the section
// of a symbology.
struct DumpPlace {
    constexpr DumpPlace(DumpPart p) : part(p) {}
    constexpr DumpPlace(SymbologyGroup group) : part(DumpPart::Symbology), symbology(group) {}
    DumpPart part;
    SymbologyGroup symbology = SymbologyGroup::None;
};

// The test a number passes. Zero: a 0 passes only when its text is made
// of '0' and '.' alone. Valid: a reasonable number, and a zero written as
// one (Utilities::IsValid). Even: a multiple of 2.
enum class Test { None, Zero, NonZero, Valid, NotNegative, Positive, Even };

// What a refused integer leaves: the number stored, or the field as it was
// (the enumerations then only ever hold a number of their range).
enum class Refused { Stored, Kept };

// The reader of one option's value; defined beside the readers.
struct OptionContext;

struct OptionValue {
    // Reads the value (if the option takes one) into the record; null for
    // a field that no option sets.
    BCRESULT (*read)(OptionContext& context, const OptionValue& value) = nullptr;
    // The field's text in the dump; null for an option that the dump does
    // not show.
    std::string (*show)(const BarcodeSettings& settings) = nullptr;
    // Puts the field's default (initial, initialText) in the record.
    void (*reset)(BarcodeSettings& settings, const OptionValue& value) = nullptr;
    // The refusal: the whole line for a keyword, else followed by the value.
    const char* message = nullptr;
    // An integer's refusal when only its test fails (null: message).
    const char* testMessage = nullptr;
    Test test = Test::None;
    int low = INT_MIN;
    int high = INT_MAX;
    Refused refused = Refused::Stored;
    const Choice* choices = nullptr;
    size_t choiceCount = 0;
    bool upper = true;  // keywords are compared upper-cased
    int constant = 1;   // what an option without a value stores
    const char* preset = nullptr;
    // The field's step of the setter chain: the library call (or calls)
    // that hands it to the record bc, under its condition and with its
    // unit conversion and refusal line; null for a field the chain hands
    // over otherwise (SetBarcodeParameters says how).
    BCRESULT (*apply)(BarcodeSettings& settings, tag_BarCode* bc) = nullptr;
    // The step's place in the chain, which does not follow the help's
    // order; c_nSymbologyStep is the place of the symbology's group.
    int applyPlace = 0;
    // None: a step of the chain itself; else of the group's setter
    // function, which the chain runs at c_nSymbologyStep.
    SymbologyGroup applyGroup = SymbologyGroup::None;
    // The field's default, which a new record starts with: a number (or
    // keyword's value) or a text; without one the field keeps the default
    // the record itself gives it.
    bool hasInitial = false;
    double initial = 0.0;
    const char* initialText = nullptr;
};

inline constexpr int c_nSymbologyStep = 100;

// A line of the dump: its label and, in a section whose dump lists its
// lines otherwise than the help, its place there (0 keeps the table's
// order).
struct DumpLine {
    const char* label = nullptr;
    int place = 0;
};

struct BarcodeOption {
    // "name" for an option without a value, "name=VALUE" as the help shows
    // it; null for a field that only the dump shows.
    const char* option;
    const char* shortName;  // one letter, or null
    const char* help;       // null: the help leaves it out
    DumpLine dump;          // no label: the dump leaves it out
    OptionValue value;
    const char* alias = nullptr;  // a further name, on a help line of its own
    // Its line in the short help, which lists the important options; null:
    // the short help leaves it out.
    const char* summary = nullptr;
};

struct OptionSection {
    const char* heading;  // the help's
    DumpPlace dump;       // where the dump shows these options
    bool blankAfter;      // the help leaves an empty line after the section
    std::vector<BarcodeOption> options;
};

// Every barcode option, in the help's order.
const std::vector<OptionSection>& BarcodeOptionTable();

// The short help's lines of the important barcode options.
std::string BarcodeOptionsSummary();

// The values that give their field's default.
const std::vector<const OptionValue*>& BarcodeOptionDefaults();

// The values with a step of the setter chain (None) or of a symbology
// group's setter function, in the order of the calls.
const std::vector<const OptionValue*>& BarcodeOptionSteps(SymbologyGroup group);

}  // namespace Settings

#endif
