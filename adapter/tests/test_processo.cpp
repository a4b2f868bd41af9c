// The run as a process of its own: run whole, refused while another process has the file
// open, on a full disk, and killed at random points.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include "ApoioAdaptador.h"
#include "CasaTemporaria.h"
#include "Win1252.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr int kConcluida = 1;
constexpr int kFalhou = 3;

class Processo : public ::testing::Test {
protected:
    void SetUp() override {
        AbreArquivoRecursos();
        CarregaTextosContexto();
        ConfiguracaoSQLite(casa.Dir());
        CriaBancoAntigo(casa.Dir());
        antes = Conteudo(Alvo());
    }
    QString Alvo() const { return casa.Arquivo(QStringLiteral("DADOS.db")); }
    void Inicia(QProcess& p, const QStringList& extra = {}) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ZORV_CONDUTOR), QStringList{QStringLiteral("--dir"), casa.Dir()} + extra);
        ASSERT_TRUE(p.waitForStarted());
    }
    int Roda(const QStringList& extra = {}, QString* saida = nullptr) {
        QProcess p;
        Inicia(p, extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (saida) *saida = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The new database: the marker alone in the counters, relations whole, the renamed table fed.
    void ConfereNovo() {
        EXPECT_EQ(Coluna(Alvo(), QStringLiteral("SELECT \"SYS~Tabela\" FROM \"SYS~Sequencial\"")),
                  QStringList{QStringLiteral("SYS~BD~Radevado")});
        EXPECT_TRUE(Coluna(Alvo(), QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
        EXPECT_EQ(Coluna(Alvo(), QStringLiteral("SELECT count(*) FROM \"Cor\"")),
                  QStringList{QStringLiteral("3")});
        EXPECT_EQ(Coluna(Alvo(), QStringLiteral("PRAGMA integrity_check")),
                  QStringList{QStringLiteral("ok")});
        for (const char* resto : {"DADOS.PAK", "DADOS.NOVO", "DADOS.ANTNOVO", "DADOS.db-wal"})
            EXPECT_FALSE(QFile::exists(casa.Arquivo(QLatin1String(resto)))) << resto;
        EXPECT_EQ(Conteudo(casa.Arquivo(QStringLiteral("DADOS.ANT"))), antes);
    }

    CasaTemporaria casa;
    QMap<QString, QStringList> antes;
};

TEST_F(Processo, RunsWholeFromItsHomeFolder) {
    QString saida;
    ASSERT_EQ(Roda({}, &saida), kConcluida) << saida.toStdString();
    ConfereNovo();
}

TEST_F(Processo, RefusedWhileAnotherProcessHasTheFileOpen) {
    QProcess dono;
    dono.start(QStringLiteral(ZORV_CONDUTOR), {QStringLiteral("--segura"), Alvo()});
    ASSERT_TRUE(dono.waitForReadyRead(30000));
    const QByteArray bytes = Bytes(Alvo());
    const QStringList pasta = Pasta(casa.Dir());
    QString saida;
    EXPECT_EQ(Roda({}, &saida), kFalhou);
    EXPECT_TRUE(saida.contains(QStringLiteral("aberto em outro programa"))) << saida.toStdString();
    EXPECT_EQ(Bytes(Alvo()), bytes);
    EXPECT_EQ(Pasta(casa.Dir()), pasta);
    dono.kill();
    dono.waitForFinished();
}

// An old customer name holding a Windows-1252 byte where UTF-8 was expected ("JO\xC3O"): the
// new database has the characters it was written as, and DADOS.LOG lists the value.
TEST_F(Processo, TextoDeOitoBitsLidoComoWindows1252ENoLog) {
    Coluna(Alvo(), QStringLiteral("UPDATE \"Clientes\" SET \"Nome do cliente\" = CAST(X'4A4FC34F' AS TEXT) "
                                  "WHERE \"Código do cliente\" = '00000001'"));
    ASSERT_EQ(Coluna(Alvo(), QStringLiteral("SELECT hex(\"Nome do cliente\") FROM \"Clientes\" WHERE "
                                            "\"Código do cliente\" = '00000001'")),
              QStringList{QStringLiteral("4A4FC34F")});
    QString saida;
    ASSERT_EQ(Roda({}, &saida), kConcluida) << saida.toStdString();
    EXPECT_EQ(Coluna(Alvo(), QStringLiteral("SELECT hex(\"Nome do cliente\") FROM \"Clientes\" WHERE "
                                            "\"Código do cliente\" = '00000001'")),
              QStringList{QStringLiteral("4A4FC3834F")}); // "JOÃO"
    const QString log = DeWin1252(Bytes(casa.Arquivo(QStringLiteral("DADOS.LOG"))));
    const QStringList linhas = log.split(QStringLiteral("\r\n")).filter(QStringLiteral("Windows-1252"));
    ASSERT_EQ(linhas.size(), 1) << log.toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Clientes"), Qt::CaseInsensitive)) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Chave 00000001, campo Nome do cliente: convertido de Windows-1252.")))
        << linhas[0].toStdString();
}

// Writes past a size limit fail as on a full disk: while the copy of the old file is
// written, and while the rows are copied into the new one.
TEST_F(Processo, FullDiskLeavesTheOldFile) {
    const auto tenta = [&](qint64 limite, const QStringList& extra = {}) {
        SCOPED_TRACE(limite);
        const QByteArray bytes = Bytes(Alvo());
        const QStringList pasta = Pasta(casa.Dir());
        QString saida;
        EXPECT_EQ(
            Roda(QStringList{QStringLiteral("--limite-arquivo"), QString::number(limite)} + extra, &saida),
            kFalhou)
            << saida.toStdString();
        EXPECT_EQ(Bytes(Alvo()), bytes);
        QStringList depois = Pasta(casa.Dir());
        depois.removeAll(QStringLiteral("DADOS.LOG"));
        EXPECT_EQ(depois, pasta);
    };
    const qint64 tamanho = QFileInfo(Alvo()).size();
    tenta(16384);
    tenta(tamanho - 1);
    // A long constant in every customer makes the new database outgrow the old one.
    const QString decisoes = casa.Arquivo(QStringLiteral("decisoes.txt"));
    GravaTexto(decisoes,
               QStringLiteral("campo|CLIENTES|Obs|") + QString(300000, QLatin1Char('y')) + QLatin1Char('\n'));
    tenta(tamanho + 65536, {QStringLiteral("--decisoes"), decisoes});
    QFile::remove(decisoes);
    ASSERT_EQ(Roda(), kConcluida);
    ConfereNovo();
}

// Killed anywhere, the file holds the old database or the complete new one, and the next
// run succeeds.
TEST_F(Processo, KilledAtRandomPointsNeverLosesTheDatabase) {
    const QString modelo = casa.Arquivo(QStringLiteral("modelo.db"));
    ASSERT_TRUE(QFile::copy(Alvo(), modelo));
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(Roda(), kConcluida);
    const qint64 duracao = relogio.elapsed();
    const QStringList novo = Coluna(Alvo(), QStringLiteral("SELECT count(*) FROM \"Cor\""));

    int antigos = 0, novos = 0;
    for (int i = 0; i < 12; ++i) {
        for (const QString& f : Pasta(casa.Dir()))
            if (f.startsWith(QLatin1String("DADOS."))) QFile::remove(casa.Arquivo(f));
        ASSERT_TRUE(QFile::copy(modelo, Alvo()));
        QProcess p;
        Inicia(p);
        QThread::msleep(QRandomGenerator::global()->bounded(qMax<qint64>(duracao, 50)));
        p.kill();
        p.waitForFinished();
        const auto agora = Conteudo(Alvo());
        if (agora == antes) {
            ++antigos;
        } else {
            ++novos;
            EXPECT_EQ(Coluna(Alvo(), QStringLiteral("SELECT \"SYS~Tabela\" FROM \"SYS~Sequencial\"")),
                      QStringList{QStringLiteral("SYS~BD~Radevado")});
            EXPECT_EQ(Coluna(Alvo(), QStringLiteral("SELECT count(*) FROM \"Cor\"")), novo);
        }
        QString saida;
        ASSERT_EQ(Roda({}, &saida), kConcluida) << "tentativa " << i << ": " << saida.toStdString();
    }
    RecordProperty("antigos", antigos);
    RecordProperty("novos", novos);
}

} // namespace
