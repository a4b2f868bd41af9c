/*
 * Emulates a common-dialog control on top of Qt's file, colour, font, print and page-setup
 * dialogs. The caller sets members such as filename_, filter_, flags_ and filterIndex_, then calls
 * a Show method, which opens the dialog and writes the user's choices back into those members.
 * Cancelling goes through ErroCancelamento, which raises GErro kErroCancelado only when
 * cancelError_ is set. The sixteen custom colours live in one static table shared by every
 * instance and by QColorDialog.
 */
#include "cCommonDialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>
#include <array>

#include "Cores.h"
#include "DialogoArquivo.h"
#include "GErro.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr long kErroCancelado = 20001;
constexpr long kHelpMultiKey = 513;
constexpr long kHelpSetWinPos = 515;
constexpr long kHelpQuit = 2;
constexpr int kTextoAjudaAusente = 11310;
constexpr int kTextoAjudaRecusada = 11311;

// The error source is the program's file name without its extension, followed by ".cCommonDialog".
QString Origem() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".cCommonDialog");
}

struct CoresPersonalizadas {
    std::array<long, 16> cores{};
    bool iniciadas = false;
};

// The table is seeded through ResolveCor on the first call only. Every later edit, from
// CustomColor or from the colour dialog, stays for the whole run.
CoresPersonalizadas& Personalizadas() {
    static CoresPersonalizadas c;
    if (!c.iniciadas) {
        for (int i = 0; i < 16; ++i)
            c.cores[i] = long(ParaColorref(ResolveCor(0x80000000u | quint32(i))));
        c.iniciadas = true;
    }
    return c;
}

// One description and its patterns.
struct ParFiltro {
    QString original; // "description|pattern"
    QString qt;       // "description (pattern pattern)"
};

std::vector<ParFiltro> ParesFiltro(const QString& filtro) {
    std::vector<ParFiltro> pares;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        QStringList padroes;
        for (QString p : partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // "*.*" matches every file on Windows, names without a dot included.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            if (!p.isEmpty()) padroes << p;
        }
        // A pair with no usable pattern shows every file.
        if (padroes.isEmpty()) padroes << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses; a description that shows its own
        // ("Todos (*.*)") gives them up to the real ones.
        static const QRegularExpression grupoFinal(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        descricao.remove(grupoFinal);
        // A description that consisted only of its parenthesised patterns falls back to the
        // patterns themselves.
        if (descricao.isEmpty()) descricao = padroes.join(QLatin1Char(' '));
        pares.push_back(
            {partes[i] + QLatin1Char('|') + partes[i + 1],
             descricao + QStringLiteral(" (") + padroes.join(QLatin1Char(' ')) + QLatin1Char(')')});
    }
    return pares;
}

// What both file dialogs start from: the filters (the one at `indice`, 1-based, chosen; the
// first when out of range), the default extension and the folder. Answers the filter texts
// shown, in the order of `pares`.
QStringList IniciaDialogoArquivo(QFileDialog& dlg, const std::vector<ParFiltro>& pares, long indice,
                                 const QString& extensao, const QString& pasta) {
    QStringList filtros;
    for (const ParFiltro& p : pares)
        filtros << p.qt;
    if (!filtros.isEmpty()) {
        dlg.setNameFilters(filtros);
        // An index of 0, or 5 with two filters, selects the first filter.
        dlg.selectNameFilter(filtros[int(indice >= 1 && indice <= long(filtros.size()) ? indice - 1 : 0)]);
    }
    if (!extensao.isEmpty())
        dlg.setDefaultSuffix(extensao.startsWith(QLatin1Char('.')) ? extensao.mid(1) : extensao);
    if (!pasta.isEmpty()) dlg.setDirectory(pasta);
    return filtros;
}

// The filter the user left chosen, as its 1-based index and its "description|pattern" text;
// both stay as they were when none is.
void LeFiltroEscolhido(const QFileDialog& dlg, const QStringList& filtros,
                       const std::vector<ParFiltro>& pares, long& indice, QString& filtro) {
    // The match is made by the shown text, so of two pairs with the same text the first pair is
    // reported.
    const int escolhido = filtros.indexOf(dlg.selectedNameFilter());
    if (escolhido < 0) return;
    indice = escolhido + 1;
    filtro = pares[std::size_t(escolhido)].original;
}

QPageLayout::Orientation OrientacaoQt(long orientacao) {
    // Any value other than 2 means portrait.
    return orientacao == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

// Gives the same filter texts the file dialogs show, in the same order.
QStringList FiltrosQt(const QString& filtro) {
    QStringList r;
    for (const ParFiltro& p : ParesFiltro(filtro))
        r << p.qt;
    return r;
}

cCommonDialog::cCommonDialog() = default;
cCommonDialog::~cCommonDialog() = default;

QFont& cCommonDialog::Font() {
    // The font member is default-constructed on first access, so the font dialog always has a
    // starting font.
    if (!temFonte_) {
        font_ = QFont();
        temFonte_ = true;
    }
    return font_;
}

const QFont& cCommonDialog::Font() const {
    if (!temFonte_) {
        font_ = QFont();
        temFonte_ = true;
    }
    return font_;
}

long cCommonDialog::CustomColor(int indice) const {
    // An index outside 0 to 15 reads as -1, and a write to such an index is ignored.
    if (indice < 0 || indice > 15) return -1;
    return Personalizadas().cores[indice];
}

void cCommonDialog::CustomColor(int indice, long cor) {
    if (indice < 0 || indice > 15) return;
    Personalizadas().cores[indice] = cor;
}

void cCommonDialog::ErroCancelamento() const {
    if (cancelError_) throw GErro(kErroCancelado, Origem(), QStringLiteral("User selected cancel."));
}

void cCommonDialog::Cancelado(bool abrir) {
    // The fields are cleared before ErroCancelamento may throw, so the reset holds whether or not
    // the cancel raises. After an Open cancel filterIndex_ is -1; after a Save cancel it is 0.
    filename_.clear();
    fileTitle_.clear();
    filter_.clear();
    flags_ = 0;
    filterIndex_ = abrir ? -1 : 0;
    ErroCancelamento();
}

void cCommonDialog::ParseMultiFileName(QString& sDir, QStringList& sFiles) const {
    sDir.clear();
    sFiles.clear();
    // A multiple selection is stored as the folder followed by each name, each part ended by a
    // NUL. "C:\d", NUL, "a.txt", NUL, "b.txt", NUL, NUL gives folder C:\d and two files, because
    // the empty trailing parts are skipped.
    if (filename_.contains(QChar(0))) {
        const QStringList partes = filename_.split(QChar(0));
        sDir = partes.value(0);
        for (int i = 1; i < partes.size(); ++i)
            if (!partes[i].isEmpty()) sFiles << partes[i];
        return;
    }
    // Both separators are accepted, and the later of the two splits off the file name.
    const int barra = qMax(filename_.lastIndexOf(QLatin1Char('\\')), filename_.lastIndexOf(QLatin1Char('/')));
    if (barra < 0) {
        // A bare name has no folder, and an empty name yields neither a folder nor a file.
        if (!filename_.isEmpty()) sFiles << filename_;
        return;
    }
    sDir = filename_.left(barra);
    sFiles << filename_.mid(barra + 1);
}

void cCommonDialog::ShowOpen() {
    const std::vector<ParFiltro> pares = ParesFiltro(filter_);
    DialogoArquivo dlg(owner_, dialogTitle_);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    const bool varios = flags_ & kAllowMultiSelect;
    dlg.setFileMode(varios                      ? QFileDialog::ExistingFiles
                    : (flags_ & kFileMustExist) ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    const QStringList filtros = IniciaDialogoArquivo(dlg, pares, filterIndex_, defaultExt_, initDir_);
    // A NUL-separated list from an earlier multiple selection is not a name the dialog could
    // select.
    if (!filename_.isEmpty() && !filename_.contains(QChar(0))) dlg.selectFile(filename_);

    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        Cancelado(true);
        return;
    }
    const QStringList arquivos = dlg.selectedFiles();
    // Even with multiple selection allowed, a single chosen file is stored as a plain path with
    // its title.
    if (varios && arquivos.size() > 1) {
        QString raw = QFileInfo(arquivos.first()).absolutePath();
        for (const QString& a : arquivos)
            raw += QChar(0) + QFileInfo(a).fileName();
        // The doubled final NUL ends the list in the form ParseMultiFileName reads.
        raw += QChar(0);
        raw += QChar(0);
        filename_ = raw;
        fileTitle_.clear();
    } else {
        filename_ = arquivos.first();
        fileTitle_ = QFileInfo(filename_).fileName();
    }
    LeFiltroEscolhido(dlg, filtros, pares, filterIndex_, filter_);
}

void cCommonDialog::ShowSave() {
    const std::vector<ParFiltro> pares = ParesFiltro(filter_);
    DialogoArquivo dlg(owner_, dialogTitle_);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the prompt is switched off unless the caller asked
    // for it.
    if (!(flags_ & kOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filtros = IniciaDialogoArquivo(dlg, pares, filterIndex_, defaultExt_, initDir_);
    if (!filename_.isEmpty()) dlg.selectFile(filename_);

    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        Cancelado(false);
        return;
    }
    filename_ = dlg.selectedFiles().first();
    fileTitle_ = QFileInfo(filename_).fileName();
    LeFiltroEscolhido(dlg, filtros, pares, filterIndex_, filter_);
}

void cCommonDialog::ShowColor() {
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ResolveCor(quint32(Personalizadas().cores[i])));
    QColorDialog dlg(ResolveCor(quint32(color_)), owner_);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (!dialogTitle_.isEmpty()) dlg.setWindowTitle(dialogTitle_);
    const bool aceito = dlg.exec() == QDialog::Accepted;
    // The custom colours are read back before the result is checked, so colours edited in a
    // cancelled dialog are kept.
    for (int i = 0; i < 16; ++i)
        Personalizadas().cores[i] = long(ParaColorref(QColorDialog::customColor(i)));
    if (!aceito) {
        ErroCancelamento();
        return;
    }
    // The chosen colour is stored in COLORREF form, the same form CustomColor uses.
    color_ = long(ParaColorref(dlg.selectedColor()));
}

void cCommonDialog::ShowFont() {
    QFontDialog dlg(Font(), owner_);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (!dialogTitle_.isEmpty()) dlg.setWindowTitle(dialogTitle_);
    if (dlg.exec() != QDialog::Accepted) {
        ErroCancelamento();
        return;
    }
    Font(dlg.selectedFont());
}

QString cCommonDialog::ShowPrinter() {
    QPrinter proprio;
    // Without a caller's printer, a local one is used only to read the choices back, and it ends
    // with the call.
    QPrinter* impressora = printer_ ? printer_ : &proprio;
    // Each setting is passed on only when it holds a usable value. A page range also needs
    // kPageNums and a first page no later than the last.
    if (copies_ > 0) impressora->setCopyCount(int(copies_));
    if (orientation_ == 1 || orientation_ == 2) impressora->setPageOrientation(OrientacaoQt(orientation_));
    impressora->setCollateCopies(flags_ & kCollate);
    if ((flags_ & kPageNums) && fromPage_ > 0 && toPage_ >= fromPage_) {
        impressora->setPrintRange(QPrinter::PageRange);
        impressora->setFromTo(int(fromPage_), int(toPage_));
    }

    int resposta;
    if (flags_ & kPrintSetup) {
        QPageSetupDialog dlg(impressora, owner_);
        if (!dialogTitle_.isEmpty()) dlg.setWindowTitle(dialogTitle_);
        resposta = dlg.exec();
    } else {
        QPrintDialog dlg(impressora, owner_);
        if (!dialogTitle_.isEmpty()) dlg.setWindowTitle(dialogTitle_);
        QAbstractPrintDialog::PrintDialogOptions opcoes =
            dlg.options() | QAbstractPrintDialog::PrintPageRange;
        // Either flag takes the print-to-file choice out of the dialog.
        if (flags_ & (kDisablePrintToFile | kHidePrintToFile)) opcoes &= ~QAbstractPrintDialog::PrintToFile;
        dlg.setOptions(opcoes);
        resposta = dlg.exec();
    }
    // A print-to-file name that is the live database (or a file of it) counts as a
    // cancel: printing there would destroy it.
    if (resposta == QDialog::Accepted && DialogoArquivo::RecusaEmUso(impressora->outputFileName(), owner_)) {
        impressora->setOutputFileName(QString());
        resposta = QDialog::Rejected;
    }
    if (resposta != QDialog::Accepted) {
        ErroCancelamento();
        return QString();
    }
    copies_ = impressora->copyCount();
    // The results are written back in the same terms the caller set them: orientation 2 for
    // landscape and 1 for portrait, and kPageNums and kCollate as flags.
    orientation_ = impressora->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (impressora->printRange() == QPrinter::PageRange) {
        flags_ |= kPageNums;
        fromPage_ = impressora->fromPage();
        toPage_ = impressora->toPage();
    } else {
        flags_ &= ~kPageNums;
    }
    if (impressora->collateCopies())
        flags_ |= kCollate;
    else
        flags_ &= ~kCollate;
    // The printer name comes back at most 32 characters long, with spaces trimmed. A cancel
    // returns an empty name.
    return impressora->printerName().left(32).trimmed();
}

void cCommonDialog::ShowHelp() {
    // These two commands are refused outright, and kHelpQuit has nothing to close, so it just
    // returns.
    if (helpCommand_ == kHelpMultiKey || helpCommand_ == kHelpSetWinPos)
        throw GErro(13705, Origem(), QStringLiteral("Invalid WinHelp Command Passed to ShowHelp function."));
    if (helpCommand_ == kHelpQuit) return;
    const QFileInfo arquivo(helpFile_);
    // Only a plain page is handed to the desktop, never a program.
    if (helpFile_.isEmpty() || !arquivo.isFile() || arquivo.isExecutable())
        throw GErro(53, Origem(), CarregaResStringParam(kTextoAjudaAusente, QStringList{helpFile_}));
    QUrl url = QUrl::fromLocalFile(arquivo.absoluteFilePath());
    // The desktop's handler for the file opens it. A refusal raises GErro 75 with the resource
    // text that names the file.
    if (!QDesktopServices::openUrl(url))
        throw GErro(75, Origem(), CarregaResStringParam(kTextoAjudaRecusada, QStringList{helpFile_}));
}

} // namespace zorv
