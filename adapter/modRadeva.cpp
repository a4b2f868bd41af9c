/*
 * Keeps the one shared run state and the small helpers that the run and its dialogs rely on. The
 * helpers match a new field to an old one by name up to case, read a date from typed text, test
 * for a plain file or for a file inside a folder, and move a window into or out of the topmost
 * band without re-showing it.
 */
#include "modRadeva.h"

#include <QFileInfo>
#include <QWidget>
#include <QWindow>

#include "VbDate.h"

namespace zorv {

EstadoRadeva& radeva() {
    // A function-local static: it is built on the first call, and every caller then shares this
    // same object for the life of the process.
    static EstadoRadeva estado;
    return estado;
}

void EstadoRadeva::PreparaMapeamento(const QStringList& novos, const QStringList& antigos) {
    vgCamposAntigos = antigos;
    vgCamposNovos = novos;
    vgCamposOrigem.clear();
    vgEhCampo.clear();
    for (const QString& n : novos) {
        vgCamposOrigem.append(CampoCorrespondente(n, antigos));
        vgEhCampo.append(false);
    }
    // With no new fields this gives -1, the same value the field starts with, so an empty mapping
    // reads as having no index at all.
    vgMaxCampo = qint16(novos.size() - 1);
}

QString CampoCorrespondente(const QString& nome, const QStringList& camposAntigos) {
    for (const QString& c : camposAntigos)
        if (c.toUpper() == nome.toUpper()) return nome;
    return QString();
}

QVariant CtoD(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QVariant();
    const std::optional<VbDate> d = CDate(texto);
    return d ? QVariant::fromValue(*d) : QVariant();
}

bool ExisteArquivoRadeva(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    const QFileInfo fi(caminho);
    return fi.exists() && !fi.isDir();
}

bool DentroDaPasta(const QString& arquivo, const QString& pasta) {
    const QString a = QFileInfo(arquivo).canonicalFilePath();
    QString p = QFileInfo(pasta).canonicalFilePath();
    if (a.isEmpty() || p.isEmpty()) return false;
    // The trailing slash keeps a sibling folder from matching by prefix: /dados2/x does not start
    // with /dados/, so it is not taken as inside /dados.
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return a.startsWith(p);
}

void SempreVisivel(QWidget* janela, bool topo) {
    if (!janela) return;
    Qt::WindowFlags flags = janela->windowFlags();
    // Returning early when the flag already has the wanted value avoids touching the window at all
    // in that case.
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == topo) return;
    flags.setFlag(Qt::WindowStaysOnTopHint, topo);
    // Changed in place, the window manager told of it: setting the widget's flags hides the window
    // and shows it again, which loses the keyboard and races the window manager's own state.
    janela->overrideWindowFlags(flags);
    if (QWindow* w = janela->windowHandle()) w->setFlags(flags);
}

} // namespace zorv
