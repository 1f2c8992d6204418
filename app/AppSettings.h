// The program's own settings: output, configuration file, filter and escape
// options, error handling and logging, with the barcode settings of the
// configuration file and the command line embedded.
#ifndef ZORVANTA_APP_APPSETTINGS_H
#define ZORVANTA_APP_APPSETTINGS_H

#include <cstdint>
#include <string>

#include "BarcodeSettings.h"
#include "Settings.h"

namespace Settings {

// The fields of the program options start with the defaults of their rows
// in the program option table.
class AppSettings : public Settings {
public:
    AppSettings();
    ~AppSettings() override = default;

    std::string ToString() const override;
    void PrintHelp() const override;
    BCRESULT ParseArguments(Parser::ArgumentParser& parser) override;
    virtual void PrintVersion() const;
    void PrintShortHelp() const;

    BCRESULT ReadIniFile(int argc, char** argv);
    BCRESULT ReadCommandLine(int argc, char** argv);

    static const std::string& HelpText();
    static const std::string& ShortHelpText();
    static std::string VersionText();

    uint32_t m_nMemorySize{};
    std::string m_sOutputFile;
    std::string m_sIniFile;
    double m_dGlobalXOffset{};
    double m_dGlobalYOffset{};
    bool m_bFilter{};
    e_StreamType m_eStreamType{};
    std::string m_sEscBegin;
    std::string m_sEscEnd;
    e_InsertMode m_eInsertMode{};
    std::string m_sInsertPattern;
    bool m_bPCLReset{};
    bool m_bSAP{};
    std::string m_sErrorFile;
    bool m_bOstrel{};
    bool m_bV1Format{};
    bool m_bIgnoreBarcodeError{};
    bool m_bIgnoreNoData{};
    bool m_bLineByLine{};
    // The folder from which options inside print streams may read files
    // (datafile, bcfile); empty: they read none. Set only by the
    // configuration file.
    std::string m_sStreamFileFolder;
    BarcodeSettings m_barcodeSettings;
    // The command line named an output or a barcode option: it asked for a
    // barcode, so no data is a failure rather than a call for the help.
    bool m_bBarcodeRequested = false;

private:
    void PreScanIniFile(int argc, char** argv);

    bool m_bReadingIniFile = false;
};

}  // namespace Settings

#endif
