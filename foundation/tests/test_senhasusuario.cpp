/*
 * Checks the password functions. HashSenha salts each hash, so hashing the same password twice
 * gives different strings, and VerificaSenha accepts only the exact password. ConfereSenha also
 * accepts the older CodificaTexto form and reports through its flag that a stored value needs
 * converting. The older encoded and scrambled forms can both be turned into hashes without the
 * plain password.
 */
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Embaralha.h"
#include "SenhasUsuario.h"

namespace zorv::teste {
namespace {

class SenhasUsuario : public ::testing::Test {
protected:
    // The context key is set before each test, so every encoding in the test starts from the same
    // key.
    void SetUp() override { ctx().g_chave_senha = QStringLiteral("TRAVESA"); }
    CasaTemporaria casa;
};

TEST_F(SenhasUsuario, HashSalgadoQueSoAceitaASenha) {
    const QString a = HashSenha(QStringLiteral("KEWI"));
    const QString b = HashSenha(QStringLiteral("KEWI"));
    EXPECT_TRUE(EhHashSenha(a));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("KEWI")));
    EXPECT_TRUE(VerificaSenha(QStringLiteral("KEWI"), a));
    EXPECT_TRUE(VerificaSenha(QStringLiteral("KEWI"), b));
    // Case, a missing last letter, a trailing blank and an empty string each fail against the hash
    // of "KEWI".
    for (const QString& outra : {QStringLiteral("kewi"), QStringLiteral("KEW"), QStringLiteral("KEWI "), QString()})
        EXPECT_FALSE(VerificaSenha(outra, a)) << outra.toStdString();
    // A CodificaTexto result is not a hash, so VerificaSenha refuses it even for the right
    // password.
    EXPECT_FALSE(VerificaSenha(QStringLiteral("KEWI"), CodificaTexto(QStringLiteral("KEWI"))));
    // Twenty-five characters outside ASCII check that long non-ASCII passwords survive hashing.
    const QString longa(25, QChar(0xC7)); // "Ç"
    EXPECT_TRUE(VerificaSenha(longa, HashSenha(longa)));
}

TEST_F(SenhasUsuario, FormasAntigasConferidasEConvertidas) {
    bool converter = true;
    const QString hash = HashSenha(QStringLiteral("VELHA"));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("VELHA"), hash, &converter));
    // The flag is written on every call: false for a current hash, true for a matching old form,
    // and false again when the old form does not match.
    EXPECT_FALSE(converter);
    EXPECT_TRUE(ConfereSenha(QStringLiteral("VELHA"), CodificaTexto(QStringLiteral("VELHA")), &converter));
    EXPECT_TRUE(converter);
    EXPECT_FALSE(ConfereSenha(QStringLiteral("OUTRA"), CodificaTexto(QStringLiteral("VELHA")), &converter));
    EXPECT_FALSE(converter);
    EXPECT_FALSE(ConfereSenha(QString(), QString(), &converter));

    EXPECT_TRUE(VerificaSenha(QStringLiteral("VELHA"), HashDeSenhaCodificada(CodificaTexto(QStringLiteral("VELHA")))));
    EXPECT_TRUE(VerificaSenha(QStringLiteral("VELHA"), HashDeSenhaEmbaralhada(EmbaralhaSenha(QStringLiteral("VELHA")))));
}

} // namespace
} // namespace zorv::teste
