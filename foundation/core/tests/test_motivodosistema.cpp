// Why the system refused a file, as every writer's message says it: the common causes in
// Portuguese, the system's own text only where it tells more, any other cause in the system's
// words.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "MotivoDoSistema.h"

using namespace zorv;

TEST(MotivoDoSistema, CausasComunsEmPortugues) {
    const QString sistema = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        int numero;
        QString motivo;
    } casos[] = {
        {ENOSPC, QStringLiteral("não há espaço livre no disco")},
        {EDQUOT, QStringLiteral("não há espaço livre no disco (%1)")
                     .arg(QString::fromLocal8Bit(std::strerror(EDQUOT)))},
        {EFBIG, QStringLiteral("o arquivo passa do tamanho permitido")},
        {EACCES, QStringLiteral("não há permissão de gravação")},
        {EPERM, QStringLiteral("não há permissão de gravação")},
        {EROFS, QStringLiteral("o disco é somente para leitura")},
        {ENAMETOOLONG, QStringLiteral("o nome do arquivo é longo demais")},
        {ENOENT, QStringLiteral("a pasta do arquivo não existe ou foi movida")},
        {ENOTDIR, QStringLiteral("a pasta do arquivo não existe ou foi movida")},
        {EIO, sistema},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MotivoDoSistema(c.numero), c.motivo) << c.numero;
}
