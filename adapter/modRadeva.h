#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace zorv {

// The run state the start window, the run and the mapping dialogs share.
enum EstadoRadevacao : qint16 {
    ESTADO_OCIOSO = 100,  // no run, or the table loop ended
    ESTADO_RODANDO = 0,   // the table loop is under way
    ESTADO_CANCELADO = -1 // a cancel was confirmed; the run stops at its next wait point
};

// The run's error for a file or folder that cannot be reached (the message names it and says why).
inline constexpr long kErroCaminhoArquivo = 75;

// The adapter's shared state: the run state and the mapping of the table being copied.
struct EstadoRadeva {
    qint16 vgEstado = ESTADO_OCIOSO;
    QString vgTabelaOrigem;      // the old table feeding the current new table; empty: none
    qint16 vgMaxCampo = -1;      // highest index of the three lists below
    QStringList vgCamposNovos;   // the new table's fields, in order
    QStringList vgCamposOrigem;  // per new field: an old field's name, a constant, or empty
    QList<bool> vgEhCampo;       // per new field: its source text names an old field
    QStringList vgCamposAntigos; // the fields of vgTabelaOrigem, in order

    // Rebuilds the mapping for the new fields over the old table's fields: each new field
    // starts with its own name where the old table has it (CampoCorrespondente), else empty.
    void PreparaMapeamento(const QStringList& novos, const QStringList& antigos);
};
EstadoRadeva& radeva();

// The name as given when the old fields hold it up to case, else the empty text.
QString CampoCorrespondente(const QString& nome, const QStringList& camposAntigos);

// The text as a date (VbDate) by the program's date reading; Null for blanks or a non-date.
QVariant CtoD(const QString& texto);

// True when a plain file (not a folder) is at the path.
bool ExisteArquivoRadeva(const QString& caminho);

// True when the existing file lies in the folder or in one below it, links resolved.
bool DentroDaPasta(const QString& arquivo, const QString& pasta);

// Puts the window into the topmost band or takes it out, without moving or activating it.
void SempreVisivel(QWidget* janela, bool topo);

} // namespace zorv
