/*
 * Turns an errno value into the Portuguese reason that ends a file error message. Known codes get
 * fixed words. A disk quota adds the system's own text in parentheses. Any other code gets
 * strerror's text, decoded from the local encoding.
 */
#include "MotivoDoSistema.h"

#include "ArquivoComum.h"

#include <cerrno>
#include <cstring>

namespace zorv {

QString MotivoDoSistema(int numero) {
    const QString sistema = QString::fromLocal8Bit(std::strerror(numero));
    switch (numero) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        // The system's text tells it is the account's share of the disk that is full.
        return QStringLiteral("não há espaço livre no disco (") + sistema + QLatin1Char(')');
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão de gravação");
    case EROFS:
        return QStringLiteral("o disco é somente para leitura");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta do arquivo não existe ou foi movida");
    default:
        return sistema;
    }
}

QString MotivoDaAbertura(const ArquivoComum& arquivo) {
    // A refusal the ArquivoComum recorded itself wins; only when that is empty is its saved error
    // number explained.
    return arquivo.Recusa().isEmpty() ? MotivoDoSistema(arquivo.Numero()) : arquivo.Recusa();
}

} // namespace zorv
