#include "modRadeva.h"

#include <QFileInfo>
#include <QWidget>

#include "VbDate.h"

namespace zorv {

EstadoRadeva& radeva() {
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
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return a.startsWith(p);
}

void SempreVisivel(QWidget* janela, bool topo) {
    if (!janela) return;
    const bool visivel = janela->isVisible();
    if (janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topo) {
        janela->setAttribute(Qt::WA_ShowWithoutActivating, true);
        janela->setWindowFlag(Qt::WindowStaysOnTopHint, topo);
    }
    // Changing the flags hides the window; it comes back where it was, not activated.
    if (visivel && !janela->isVisible()) janela->show();
}

} // namespace zorv
