#include "NomeEstacao.h"

#include <QSettings>

#include "Ambiente.h"
#include "Recursos.h"

namespace zorv {
namespace {

constexpr int kTamanhoBufferNome = 50;

FonteNomeComputador& fonte() {
    static FonteNomeComputador f;
    return f;
}

// The name as a 50-character buffer with its terminating zero would hold it: cut at the
// first character 0, and unreadable when it does not fit.
QString NomeComputadorLido() {
    QString nome = fonte() ? fonte()() : NomeComputador();
    const qsizetype zero = nome.indexOf(QChar(0));
    if (zero >= 0) nome.truncate(zero);
    if (nome.size() >= kTamanhoBufferNome) return {};
    return nome.trimmed();
}

} // namespace

void DefineFonteNomeComputador(FonteNomeComputador f) { fonte() = std::move(f); }

QString NomeEstacao(const std::function<QString()>& pedeNome) {
    QString nome = NomeComputadorLido();
    if (nome.isEmpty()) {
        const QString variavel = CarregaResString(1137);
        if (!variavel.isEmpty()) nome = qEnvironmentVariable(variavel.toLocal8Bit().constData()).trimmed();
    }
    if (nome.isEmpty()) nome = QSettings(QStringLiteral("TRELMA"), QStringLiteral("ZORV"))
                                   .value(QStringLiteral("Estacao"))
                                   .toString()
                                   .trimmed();
    if (nome.isEmpty() && pedeNome) nome = pedeNome().trimmed();
    return nome;
}

void GravaNomeEstacao(const QString& nome) {
    QSettings(QStringLiteral("TRELMA"), QStringLiteral("ZORV")).setValue(QStringLiteral("Estacao"), nome);
}

} // namespace zorv
