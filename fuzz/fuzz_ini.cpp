// libFuzzer target over the INI reader and writer: any bytes parse, a write lands where a
// read finds it, and the other entries read as before.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "Ini.h"

using zorv::ConteudoIni;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    ConteudoIni ini(bytes);
    if (ini.Bytes() != bytes) std::abort(); // untouched text comes back byte for byte

    const QString secoes[] = {QStringLiteral("Geral"), QStringLiteral("TESTE - Geral"), QStringLiteral("a")};
    const QString chaves[] = {QStringLiteral("Ajuda ativa"), QStringLiteral("k"), QStringLiteral("SQL 1.1")};
    std::optional<QString> antes[3][3];
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k)
            antes[s][k] = ini.Valor(secoes[s], chaves[k]);

    const QString valor = QStringLiteral("Valor gravado \u00e7");
    ini.Grava(secoes[0], chaves[1], valor);
    const ConteudoIni relido(ini.Bytes());
    if (relido.Valor(secoes[0], chaves[1]) != valor) std::abort();
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k)
            if (!(s == 0 && k == 1) && relido.Valor(secoes[s], chaves[k]) != antes[s][k]) {
                // Only names that match the written ones may see the new value.
                if (QString::compare(secoes[s], secoes[0], Qt::CaseInsensitive) != 0 ||
                    QString::compare(chaves[k], chaves[1], Qt::CaseInsensitive) != 0)
                    std::abort();
            }

    ConteudoIni apagado(relido.Bytes());
    apagado.ApagaChave(secoes[0], chaves[1]);
    apagado.ApagaSecao(secoes[2]);
    (void)apagado.Valor(secoes[1], chaves[0]);
    return 0;
}
