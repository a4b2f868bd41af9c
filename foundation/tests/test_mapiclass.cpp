/*
 * Tests how MAPIClass hands mail to xdg-email. The fixture puts a scripted xdg-email first on
 * PATH; the script writes its arguments to a file and exits with a code and stderr text taken from
 * environment variables, and Argumentos reads the arguments back. One test checks how recipients,
 * subject, body and attachments become options. The other walks through failing cases and checks
 * EnviaEMail's result, the error text built from resource strings, and whether the script ran at
 * all.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "MAPIClass.h"
#include "Recursos.h"

using namespace zorv;

namespace {

// A stand-in xdg-email first on PATH: it records its arguments (NUL-separated) and exits
// with the code and message the test asks for. TMPDIR points at a folder of the test's own,
// so whatever is left behind shows.
class CorreioTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // Resources are opened here because the expected error texts come from CarregaResString.
        ASSERT_TRUE(AbreArquivoRecursos());
        pathAntigo_ = qgetenv("PATH");
        tmpAntigo_ = qgetenv("TMPDIR");
        QFile script(bin_.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // printf ends each argument with NUL, so arguments with spaces or newlines come back
        // whole; the exit code defaults to 0.
        script.write("#!/bin/sh\n"
                     "printf '%s\\0' \"$@\" > \"$ZORV_TESTE_EMAIL\"\n"
                     "[ -n \"$ZORV_TESTE_EMAIL_ERRO\" ] && echo \"$ZORV_TESTE_EMAIL_ERRO\" >&2\n"
                     "exit ${ZORV_TESTE_EMAIL_SAIDA:-0}\n");
        script.close();
        // The owner-execute bit lets the shell run the script when it is found on PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // bin_ comes first on PATH, so this script is found ahead of any other xdg-email.
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + pathAntigo_);
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        // The script records its arguments here; removing this file lets a test see whether the
        // script ran.
        qputenv("ZORV_TESTE_EMAIL", QFile::encodeName(registro()));
        qunsetenv("ZORV_TESTE_EMAIL_SAIDA");
        qunsetenv("ZORV_TESTE_EMAIL_ERRO");
    }
    void TearDown() override {
        // Nothing MAPIClass made may be left under TMPDIR.
        EXPECT_TRUE(QDir(tmp_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        qputenv("PATH", pathAntigo_);
        // A null value means TMPDIR was unset before, so it is unset again rather than set to
        // empty.
        if (tmpAntigo_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntigo_);
        FechaArquivoRecursos();
    }
    QString registro() const { return casa.Arquivo(QStringLiteral("argumentos")); }
    // The arguments of the last run; nothing when the stand-in did not run.
    QStringList Argumentos() const {
        QFile f(registro());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        // The last argument also ends with NUL, which leaves an empty final piece after the split.
        args.removeLast();
        return args;
    }
    QString Anexo(const QString& nome) {
        QFile f(casa.Arquivo(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados");
        return f.fileName();
    }
    QString ErroEsperado(int numero, const QString& descricao) const {
        return CarregaResString(9200) + QString::number(numero) + "\r\n" + CarregaResString(9202) + descricao;
    }

    teste::CasaTemporaria casa;
    QTemporaryDir bin_;
    // Built with the fixture, before SetUp changes TMPDIR, so the folder lies in the usual temp
    // directory.
    QTemporaryDir tmp_{QDir::tempPath() + QStringLiteral("/zorv-tmp-XXXXXX")};
    QByteArray pathAntigo_;
    QByteArray tmpAntigo_;
    MAPIClass mail;
};

} // namespace

TEST_F(CorreioTeste, EntregaAoProgramaDeCorreio) {
    const QString figura = Anexo(QStringLiteral("FigErro.JPG"));
    const QString planilha = Anexo(QStringLiteral("Relação de peças.csv"));
    mail.IncluiAttach(figura);
    mail.IncluiAttach(planilha);
    mail.Assunto(QStringLiteral("Erro no sistema: gravação"));
    mail.Mensagem(QStringLiteral("Linha 1\r\nLinha 2 -- ação"));
    mail.IncluiDestinatario(QStringLiteral("suporte@oficina.com.br"), QStringLiteral("Suporte"), 1);
    mail.IncluiDestinatario(QStringLiteral("gerente@oficina.com.br"), QStringLiteral("Gerente"), 2);
    // The third argument picks the kind of recipient: 1 is passed last as the plain address, 2
    // goes to --cc and 3 to --bcc, as the expected list shows.
    mail.IncluiDestinatario(QStringLiteral("arquivo@oficina.com.br"), QString(), 3);

    EXPECT_EQ(mail.Anexos().at(1).nome, QStringLiteral("Relação de peças.csv"));
    EXPECT_EQ(mail.EnviaEMail(), EnvioEmail::Resultado::EntregueAoPrograma);
    EXPECT_EQ(mail.Erro(), QString());
    // --utf8 leads, the body's CRLF line ends become LF, and attachments keep the order in which
    // they were added.
    EXPECT_EQ(Argumentos(),
              QStringList({"--utf8", "--cc", "gerente@oficina.com.br", "--bcc", "arquivo@oficina.com.br",
                           "--subject", "Erro no sistema: gravação", "--body", "Linha 1\nLinha 2 -- ação",
                           "--attach", figura, "--attach", planilha, "suporte@oficina.com.br"}));

    // Empty texts are left out (xdg-email refuses an option without a value).
    MAPIClass vazio;
    vazio.IncluiDestinatario(QStringLiteral("suporte@oficina.com.br"), QString(), 1);
    EXPECT_EQ(vazio.EnviaEMail(), EnvioEmail::Resultado::EntregueAoPrograma);
    // With no subject, body or attachments, only --utf8 and the address are passed.
    EXPECT_EQ(Argumentos(), QStringList({"--utf8", "suporte@oficina.com.br"}));
}

TEST_F(CorreioTeste, FalhasDizemONumeroEAcausa) {
    const QString figura = Anexo(QStringLiteral("FigErro.JPG"));
    const struct {
        QString endereco;
        QString anexo;
        QByteArray saida;
        QByteArray mensagem;
        bool semPrograma;
        int numero;
        QString descricao;
        bool rodou;
    } casos[] = {
        {"-oops@oficina.com", figura, "0", "", false, 1,
         CarregaResStringParam(9203, QStringList{"-oops@oficina.com"}), false},
        {"mailto:a@b?attach=/etc/passwd", figura, "0", "", false, 1,
         CarregaResStringParam(9203, QStringList{"mailto:a@b?attach=/etc/passwd"}), false},
        {"a@b.com", casa.Arquivo("sumiu.jpg"), "0", "", false, 2,
         CarregaResStringParam(9204, QStringList{casa.Arquivo("sumiu.jpg")}), false},
        {"a@b.com", figura, "0", "", true, 3, CarregaResString(9205), false},
        {"a@b.com", figura, "3", "no method available", false, 3,
         CarregaResString(9205) + " (no method available)", true},
        {"a@b.com", figura, "4", "", false, 4, CarregaResString(9206), true},
        {"a@b.com", figura, "9", "falhou", false, 4, CarregaResString(9206) + " (falhou)", true},
    };
    for (const auto& caso : casos) {
        // Removed each round, so the file exists only if this round's script ran.
        QFile::remove(registro());
        qputenv("ZORV_TESTE_EMAIL_SAIDA", caso.saida);
        qputenv("ZORV_TESTE_EMAIL_ERRO", caso.mensagem);
        // Pointing PATH only at the empty tmp_ folder leaves no xdg-email to find.
        if (caso.semPrograma) qputenv("PATH", QFile::encodeName(tmp_.path()));
        MAPIClass m;
        m.IncluiDestinatario(caso.endereco, QString(), 1);
        m.IncluiAttach(caso.anexo);
        // Expected numbers: 1 for a refused address (a leading dash or the mailto form) and 2 for
        // a missing attachment, both found before the script runs. It is 3 when there is no
        // program or the script exits with 3, and 4 for exit 4 or any other failing code. Any
        // stderr text is appended in parentheses.
        EXPECT_EQ(m.EnviaEMail(), EnvioEmail::Resultado::Falhou) << caso.endereco.toStdString();
        EXPECT_EQ(m.Erro(), ErroEsperado(caso.numero, caso.descricao));
        EXPECT_EQ(QFile::exists(registro()), caso.rodou) << caso.endereco.toStdString();
        // PATH is restored every round, which undoes the no-program case.
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + pathAntigo_);
    }
}
