// The text print sent to a file takes only a regular file standing at the name: a pipe there is
// refused at once instead of holding the program for ever, and a link is never followed, so a
// link of the person's own cannot carry the job into another account's file in a shared folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "FilhoComPrazo.h"
#include "LimiteDeArquivo.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"
#include "RawPrintSink.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const QString kImpresso = QStringLiteral("impresso");
const QString kNaoComum = QStringLiteral("não é um arquivo comum");

// A job of "trabalho" printed to the file `caminho`, in a child process with a bound: "impresso",
// or why the job was refused; "<parado>" when the print never came back.
QString Imprime(const QString& caminho) {
    const std::optional<QByteArray> r = NoFilhoComPrazo([&] {
        std::unique_ptr<RawPrintSink> sink = RawPrintSink::Arquivo(caminho);
        if (sink->IniciaTrabalho(QStringLiteral("ZORV")) <= 0) return sink->Erro().toUtf8();
        sink->Escreve("trabalho");
        return sink->TerminaTrabalho() ? kImpresso.toUtf8() : sink->Erro().toUtf8();
    });
    return r ? QString::fromUtf8(*r) : QStringLiteral("<parado>");
}

mode_t Tipo(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace

TEST(ImpressaoEmArquivo, SoUmArquivoComumNoNomeRecebeOTrabalho) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("alvo.prn"));
    ASSERT_TRUE(GravaBytes(alvo, "anterior"));
    const struct {
        const char* caso;
        std::function<bool(const QString&)> prepara;
        QString resposta;
        mode_t tipo; // what stands at the name afterwards
        QByteArray conteudo;
    } casos[] = {
        {"nada", [](const QString&) { return true; }, kImpresso, S_IFREG, "trabalho"},
        {"um arquivo", [](const QString& n) { return GravaBytes(n, "anterior"); }, kImpresso, S_IFREG,
         "anteriortrabalho"},
        {"um pipe que ninguém lê",
         [](const QString& n) { return ::mkfifo(QFile::encodeName(n).constData(), 0600) == 0; },
         kNaoComum,
         S_IFIFO,
         {}},
        {"uma pasta", [](const QString& n) { return QDir().mkdir(n); }, kNaoComum, S_IFDIR, {}},
        {"um link para um arquivo da pessoa",
         [&](const QString& n) { return QFile::link(alvo, n); },
         kNaoComum,
         S_IFLNK,
         {}},
        {"um link para um nome vazio",
         [&](const QString& n) { return QFile::link(pasta.filePath(QStringLiteral("vazio.prn")), n); },
         kNaoComum,
         S_IFLNK,
         {}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nome = pasta.filePath(QStringLiteral("saida%1.prn").arg(++n));
        ASSERT_TRUE(c.prepara(nome));
        EXPECT_EQ(Imprime(nome), c.resposta);
        EXPECT_EQ(Tipo(nome), c.tipo);
        if (c.tipo == S_IFREG) EXPECT_EQ(LeBytes(nome), c.conteudo);
    }
    // What the links led to is as it was.
    EXPECT_EQ(LeBytes(alvo), "anterior");
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("vazio.prn"))));
    // A device is no file to print into either.
    EXPECT_EQ(Imprime(QStringLiteral("/dev/null")), kNaoComum);
}

// A disk that fills during the job: the job is taken back out, the older file as it was, a file
// the job made gone.
TEST(ImpressaoEmArquivo, TrabalhoQueNaoCabeSaiDoArquivo) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString anterior = pasta.filePath(QStringLiteral("anterior.prn"));
    ASSERT_TRUE(GravaBytes(anterior, "anterior"));
    const QString novo = pasta.filePath(QStringLiteral("novo.prn"));
    for (const QString& nome : {anterior, novo}) {
        SCOPED_TRACE(nome.toStdString());
        const std::optional<QByteArray> r = NoFilhoComPrazo([&] {
            const LimiteDeArquivo disco(12);
            std::unique_ptr<RawPrintSink> sink = RawPrintSink::Arquivo(nome);
            if (sink->IniciaTrabalho(QStringLiteral("ZORV")) <= 0) return sink->Erro().toUtf8();
            sink->Escreve("um trabalho que não cabe");
            return sink->TerminaTrabalho() ? kImpresso.toUtf8() : QByteArray("recusado");
        });
        EXPECT_EQ(r, QByteArray("recusado"));
    }
    EXPECT_EQ(LeBytes(anterior), "anterior");
    EXPECT_FALSE(QFileInfo::exists(novo));
}

// As an ordinary account: a link of the person's own, in the person's own folder, to another
// account's file that everyone may write, in a shared folder with the sticky bit. The job does
// not reach that file, whether named through the link or by its own name; the person's own file
// in the shared folder takes it.
TEST(ImpressaoEmArquivo, LinkParaArquivoDeOutraContaNumaPastaCompartilhadaNaoOLeva) {
    const PastaEmTmp compartilhada;
    ASSERT_TRUE(compartilhada.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(compartilhada.path()).constData(), 01777), 0);
    if (!PodeUsarOutraConta(compartilhada.path()))
        GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    const PastaEmTmp daPessoa(kOutraConta);
    ASSERT_TRUE(daPessoa.Dada());
    const QString alheio = compartilhada.filePath(QStringLiteral("impressora.prn"));
    ASSERT_TRUE(GravaBytes(alheio, "de outra conta"));
    ASSERT_EQ(::chmod(QFile::encodeName(alheio).constData(), 0666), 0);
    const QString link = daPessoa.filePath(QStringLiteral("impressora.prn"));
    const QString proprio = compartilhada.filePath(QStringLiteral("minha.prn"));
    QString pelaLigacao, peloNome, noProprio;
    {
        const ComoOutraConta pessoa;
        ASSERT_TRUE(QFile::link(alheio, link));
        pelaLigacao = Imprime(link);
        peloNome = Imprime(alheio);
        noProprio = Imprime(proprio);
    }
    EXPECT_EQ(pelaLigacao, kNaoComum);
    EXPECT_EQ(peloNome,
              QStringLiteral("o arquivo pertence à conta root, numa pasta compartilhada; escolha outro nome "
                             "ou outra pasta"));
    EXPECT_EQ(LeBytes(alheio), "de outra conta");
    EXPECT_EQ(noProprio, kImpresso);
    EXPECT_EQ(LeBytes(proprio), "trabalho");
}
