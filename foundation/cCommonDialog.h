#pragma once
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPrinter;

namespace zorv {

// The file, printer, colour and font dialogs, used as a common-dialog control is used: set
// the properties, call a Show method, read the properties back. With CancelError set, a
// dialog that the user closes without a choice raises GErro 20001.
class cCommonDialog {
public:
    // Flags bits the dialogs look at.
    static constexpr long kReadOnly = 1;           // Open: the read-only box starts checked
    static constexpr long kOverwritePrompt = 2;    // Save: ask before replacing a file
    static constexpr long kPageNums = 2;           // Printer: a page range was chosen
    static constexpr long kCollate = 16;           // Printer
    static constexpr long kPrintSetup = 64;        // Printer: the page set-up dialog
    static constexpr long kAllowMultiSelect = 512; // Open
    static constexpr long kFileMustExist = 4096;   // Open
    static constexpr long kDisablePrintToFile = 524288;
    static constexpr long kHidePrintToFile = 1048576;

    cCommonDialog();
    ~cCommonDialog();
    cCommonDialog(const cCommonDialog&) = delete;
    cCommonDialog& operator=(const cCommonDialog&) = delete;

    // A multiple selection's raw result: the folder and the names (NUL-separated, ended by two
    // NULs) split into the folder and the names; a single path is split at its last separator.
    void ParseMultiFileName(QString& sDir, QStringList& sFiles) const;

    bool CancelError() const { return cancelError_; }
    void CancelError(bool v) { cancelError_ = v; }
    QString filename() const { return filename_; }
    void filename(const QString& v) { filename_ = v; }
    // Pairs "description|pattern|description|pattern..."; patterns are separated by ";".
    QString Filter() const { return filter_; }
    void Filter(const QString& v) { filter_ = v; }
    long FilterIndex() const { return filterIndex_; }
    void FilterIndex(long v) { filterIndex_ = v; }
    // 0x00BBGGRR.
    long Color() const { return color_; }
    void Color(long v) { color_ = v; }
    long Copies() const { return copies_; }
    void Copies(long v) { copies_ = v; }
    // 1 portrait, 2 landscape.
    long Orientation() const { return orientation_; }
    void Orientation(long v) { orientation_ = v; }
    QString DefaultExt() const { return defaultExt_; }
    void DefaultExt(const QString& v) { defaultExt_ = v; }
    QString DialogTitle() const { return dialogTitle_; }
    void DialogTitle(const QString& v) { dialogTitle_ = v; }
    long Flags() const { return flags_; }
    void Flags(long v) { flags_ = v; }

    bool FontBold() const { return Font().bold(); }
    void FontBold(bool v) { Font().setBold(v); }
    bool FontItalic() const { return Font().italic(); }
    void FontItalic(bool v) { Font().setItalic(v); }
    QString FontName() const { return Font().family(); }
    void FontName(const QString& v) { Font().setFamily(v); }
    double FontSize() const { return Font().pointSizeF(); }
    void FontSize(double v) {
        if (v > 0) Font().setPointSizeF(v);
    }
    bool FontStrikethru() const { return Font().strikeOut(); }
    void FontStrikethru(bool v) { Font().setStrikeOut(v); }
    bool FontUnderline() const { return Font().underline(); }
    void FontUnderline(bool v) { Font().setUnderline(v); }
    QFont& Font();
    const QFont& Font() const;
    void Font(const QFont& v) {
        font_ = v;
        temFonte_ = true;
    }
    long FontColor() const { return fontColor_; }
    void FontColor(long v) { fontColor_ = v; }

    long FromPage() const { return fromPage_; }
    void FromPage(long v) { fromPage_ = v; }
    QWidget* hWnd() const { return owner_; }
    void hWnd(QWidget* v) { owner_ = v; }
    long HelpCommand() const { return helpCommand_; }
    void HelpCommand(long v) { helpCommand_ = v; }
    long HelpContext() const { return helpContext_; }
    void HelpContext(long v) { helpContext_ = v; }
    QString HelpFile() const { return helpFile_; }
    void HelpFile(const QString& v) { helpFile_ = v; }
    QString HelpKey() const { return helpKey_; }
    void HelpKey(const QString& v) { helpKey_ = v; }
    QString InitDir() const { return initDir_; }
    void InitDir(const QString& v) { initDir_ = v; }
    long Max() const { return max_; }
    void Max(long v) { max_ = v; }
    long MaxFileSize() const { return maxFileSize_; }
    void MaxFileSize(long v) { maxFileSize_ = v; }
    long Min() const { return min_; }
    void Min(long v) { min_ = v; }
    // The printer that ShowPrinter sets up; without one, the dialog works on a printer of its own.
    QPrinter* Object() const { return printer_; }
    void Object(QPrinter* v) { printer_ = v; }
    bool PrinterDefault() const { return printerDefault_; }
    void PrinterDefault(bool v) { printerDefault_ = v; }
    long ToPage() const { return toPage_; }
    void ToPage(long v) { toPage_ = v; }
    QString FileTitle() const { return fileTitle_; }
    void FileTitle(const QString& v) { fileTitle_ = v; }
    // The 16 custom colours of the colour dialog, shared by the whole program; -1 outside 0-15.
    long CustomColor(int indice) const;
    void CustomColor(int indice, long cor);

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // Returns the chosen printer's name (at most 32 characters).
    QString ShowPrinter();
    // Opens HelpFile (an HTML page) in the desktop's browser. Commands 513 and 515 raise 13705;
    // a missing file raises 53 and a refused hand-over 75, both saying that help is not available.
    void ShowHelp();

private:
    void Cancelado(bool abrir);
    void ErroCancelamento() const;

    bool cancelError_ = false;
    QString filename_;
    QString filter_;
    long filterIndex_ = 1;
    long color_ = 0;
    long copies_ = 1;
    long orientation_ = 1;
    QString defaultExt_;
    QString dialogTitle_;
    long flags_ = 0;
    mutable QFont font_;
    mutable bool temFonte_ = false;
    long fontColor_ = 0;
    long fromPage_ = 0;
    QPointer<QWidget> owner_;
    long helpCommand_ = 0;
    long helpContext_ = 0;
    QString helpFile_;
    QString helpKey_;
    QString initDir_;
    long max_ = 0;
    long maxFileSize_ = 260;
    long min_ = 0;
    QPrinter* printer_ = nullptr;
    bool printerDefault_ = true;
    long toPage_ = 0;
    QString fileTitle_;
};

// Filter text of the dialogs ("Todos (*.*)|*.*|Figuras|*.jpg;*.bmp") as Qt name filters
// ("Todos (*.*)", "Figuras (*.jpg *.bmp)").
QStringList FiltrosQt(const QString& filtro);

} // namespace zorv
