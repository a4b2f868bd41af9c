#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "EstadoExportacao.h"

namespace zorv {

class frmPreview;

// Where a run draws: the preview's page picture (picAux), or the program's printer
// (ImpressoraPrograma()).
enum class SaidaRelatorio { Pagina, Impressora };

// Page codes of ProssegueExecucao; a positive code is that page's number.
enum CodigoPagina : int {
    PgTodas = 0,  // all pages (a first run builds the page index)
    PgAtual = -1, // the page the preview shows (its vgContaPg)
    PgPrimeira = -2,
    PgUltima = -3,
    PgProxima = -4,
    PgAnterior = -5,
};

// The files of one e-mail export and, when no output file was named, the private folder that
// holds them. The holder owns the folder: it goes, with everything in it, when the holder lets
// it go. Files written where the user named them stay.
struct ArquivosEmail {
    QStringList arquivos;
    std::unique_ptr<QTemporaryDir> pasta;
};

// Where an e-mail export writes: the output file named, as a run to a file writes it; without
// a name, "Temp." and the extension in a private folder made for this sending and kept in
// `pasta`. `erro` (as ProssegueExecucao answers) when that folder cannot be made.
QString DestinoEmail(const QString& arquivo, const QString& extensao, std::unique_ptr<QTemporaryDir>& pasta,
                     QString& erro);
// Hands over the listed files ("|" after each) with their folder, keeping neither.
ArquivosEmail EntregaArquivosEmail(QString& listados, std::unique_ptr<QTemporaryDir>& pasta);

// The formats a run to a file offers, in TipoExporta order, and each one's extension.
inline const QString kFormatosArquivo =
    QStringLiteral("Html|Texto (ASCII)|Microsoft Word (Docx)|Jpg|Gif|Bitmap (Bmp)");
inline const QStringList kExtensoesArquivo = {QStringLiteral("html"), QStringLiteral("txt"),
                                              QStringLiteral("docx"), QStringLiteral("jpg"),
                                              QStringLiteral("gif"),  QStringLiteral("bmp")};
// The refusal of a run to a file with no format chosen.
inline constexpr int kTextoFormatoVazio = 26701;
// A run that failed or was cancelled writes no file: the texts that say so.
inline constexpr int kTextoLeituraFalhou = 27510;       // the report's data could not be read: [1]
inline constexpr int kTextoBancoSemResposta = 27511;    // [1] above when the database gave no words
inline constexpr int kTextoNadaGravado = 27512;         // nothing written in [1], the older file stays: [2]
inline constexpr int kTextoCanceladoSemArquivo = 27513; // cancelled, nothing written in [1]

// A failed run shown in the error box: `resultado` as ProssegueExecucao answers it.
void MostraResultadoExecucao(const QString& resultado, const QString& funcao, const QString& origem);
// The answer of a failed run ("number - description"). A run that was to write `arquivo` put
// nothing there: the failure says so, under the number of a file not written, with its reason.
QString ResultadoSemArquivo(long numero, const QString& texto, const QString& arquivo);
// That nothing was written at `arquivo` and why (`motivo`); the reason alone where the program's
// texts lack the sentence.
QString NadaGravado(const QString& arquivo, const QString& motivo);
// A cancelled run that was to write `arquivo` says that nothing was written there; nothing when no
// file was to be written.
void AvisaCancelamento(const QString& arquivo);

// What the preview, the e-mail dialog and the main window's opener reach of a report window
// (every report form, and the grid print and export dialog).
class ReportWindow {
public:
    virtual ~ReportWindow() = default;

    // Produces the report, or the one page of it that the code names, on the output; with an
    // export code, into export files named after vgArqDestino; with vgEnviaEMail, every file
    // written is listed in vgArqExportados. Answers "" or the last error met as its number,
    // " - " and its description.
    virtual QString ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg = PgTodas,
                                      int vgExporta = kExportaNenhum, const QString& vgArqDestino = QString(),
                                      bool vgEnviaEMail = false) = 0;
    // Exports the report for e-mail into the output file named (DestinoEmail); answers as
    // ProssegueExecucao does. The files, and a private folder when one was made, are then
    // taken with TomaArquivosEmail.
    virtual QString EnviaEMailRel() = 0;
    // Hands over the files of the last EnviaEMailRel with the folder that holds them; the
    // window keeps nothing of them afterwards (a second call gives an empty list and no
    // folder). A folder never taken goes at the next sending or when the window closes.
    virtual ArquivosEmail TomaArquivosEmail() = 0;

    // Tells the user why a run failed: `resultado` as ProssegueExecucao answered it.
    virtual void MostraErroExecucao(const QString& resultado) = 0;

    // True (-1) when the last run was cancelled from its progress window.
    virtual short vgCancelou() const = 0;
    // The paths written by the last export with e-mail on, each followed by "|".
    virtual QString vgArqExportados() const = 0;
    // True while the options window, not its preview, is the one to show.
    virtual bool vgVisivel() const = 0;
    virtual void SetVgVisivel(bool v) = 0;
    // The window's own preview, created and destroyed with it.
    virtual frmPreview* vgFP() const = 0;
    // The report window itself (to hide and show it).
    virtual QWidget* JanelaRelatorio() = 0;
};

// The report window a widget is, or null.
inline ReportWindow* ComoReportWindow(QWidget* janela) {
    return dynamic_cast<ReportWindow*>(janela);
}

} // namespace zorv
