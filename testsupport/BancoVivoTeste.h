#pragma once
// The program's live SQLite database, DADOS.db in a temporary home, and names that lead to its
// files by other ways: symbolic and hard links under other names and in other folders, other
// spellings of the path, a link to a file SQLite has not made yet. For the tests of whatever
// writes (or reads) a file a person names: a refused name leaves the database as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CasaTemporaria.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "ShellSqlite.h"
#include "StringConexao.h"
#include "TravasPosix.h"

namespace zorv::teste {

class BancoVivo {
public:
    // The database created and opened by the program, WAL and all, with one colour saved.
    explicit BancoVivo(const CasaTemporaria& casa) : casa_(casa) {
        banco_ = conexao_.Add(QStringLiteral("DADOS"));
        banco_->SetDataBaseType(BANCO_SQLITE);
        banco_->SetDataBaseDir(casa_.Dir());
        banco_->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco_->SetStringConnection(ModeloConexaoSQLite());
        banco_->SetTempoEsperaBloqueio(50);
        banco_->OpenConnection(true);
        Salva(QStringLiteral("AZUL"));
    }
    ~BancoVivo() { conexao_.Clear(); }

    QString Banco() const { return casa_.Arquivo(QStringLiteral("DADOS.db")); }
    QString Pasta() const { return QFileInfo(Banco()).absolutePath(); }
    GDataBase* Conexao() const { return banco_; }
    void Sql(const QString& sql, const QVariantList& valores = {}) {
        banco_->Execute(sql, valores, true).finish();
    }
    // A colour saved by the program: the last one is what the checks read back.
    void Salva(const QString& cor) {
        Sql(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"), {cor});
        ultima_ = cor;
    }

    // One way to a file of the database.
    struct Nome {
        QString caso;
        QString caminho;
    };
    // The ways, made afresh in the home's "outra" and "sub" folders so that hard links are to the
    // files as they are now. Each link's own name ends in `sufixo`; with no suffix the list also
    // holds other spellings of the files' own names, and the rollback journal, which a WAL
    // database does not have.
    QList<Nome> Nomes(const QString& sufixo = {}) const {
        const QString outra = casa_.Arquivo(QStringLiteral("outra/")),
                      sub = casa_.Arquivo(QStringLiteral("sub/"));
        QDir(outra).removeRecursively();
        QDir().mkpath(outra);
        QDir().mkpath(sub);
        QList<Nome> nomes;
        const auto liga = [](const QString& link, const QString& alvo) {
            EXPECT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(link).constData()), 0)
                << link.toStdString();
        };
        const auto simbolico = [&](const QString& caso, const QString& link, const QString& alvo) {
            liga(link, alvo);
            nomes.append({caso, link});
        };
        for (const char* arquivo : {"DADOS.db", "DADOS.db-wal", "DADOS.db-shm"}) {
            const QString alvo = casa_.Arquivo(QLatin1String(arquivo)), nome = QLatin1String(arquivo);
            simbolico(QStringLiteral("link simbólico a ") + nome,
                      outra + QStringLiteral("simb-") + nome + sufixo, alvo);
            const QString fisico = outra + QStringLiteral("fis-") + nome + sufixo;
            EXPECT_EQ(::link(QFile::encodeName(alvo).constData(), QFile::encodeName(fisico).constData()), 0)
                << fisico.toStdString();
            nomes.append({QStringLiteral("link físico a ") + nome, fisico});
        }
        QFile::remove(sub + QStringLiteral("relativo") + sufixo);
        simbolico(QStringLiteral("link relativo a DADOS.db-wal"), sub + QStringLiteral("relativo") + sufixo,
                  QStringLiteral("../DADOS.db-wal"));
        simbolico(QStringLiteral("link com ./ e .. a DADOS.db-shm"),
                  outra + QStringLiteral("grafia") + sufixo,
                  casa_.Arquivo(QStringLiteral("sub/.././DADOS.db-shm")));
        liga(outra + QStringLiteral("elo"), casa_.Arquivo(QStringLiteral("DADOS.db-wal")));
        simbolico(QStringLiteral("cadeia de links a DADOS.db-wal"), outra + QStringLiteral("cadeia") + sufixo,
                  QStringLiteral("elo"));
        simbolico(QStringLiteral("link ao DADOS.db-journal que ainda não existe"),
                  outra + QStringLiteral("diario") + sufixo,
                  casa_.Arquivo(QStringLiteral("DADOS.db-journal")));
        if (!sufixo.isEmpty()) return nomes;
        liga(outra + QStringLiteral("casa"), Pasta());
        nomes.append(
            {QStringLiteral("DADOS.db-wal pela pasta ligada"), outra + QStringLiteral("casa/DADOS.db-wal")});
        nomes.append(
            {QStringLiteral("DADOS.db-wal escrito com ./"), Pasta() + QStringLiteral("/./DADOS.db-wal")});
        nomes.append(
            {QStringLiteral("DADOS.db-shm escrito com .."), sub + QStringLiteral("../DADOS.db-shm")});
        nomes.append({QStringLiteral("DADOS.db escrito com ./ e .."), sub + QStringLiteral("./../DADOS.db")});
        nomes.append({QStringLiteral("DADOS.db-journal que ainda não existe"),
                      casa_.Arquivo(QStringLiteral("DADOS.db-journal"))});
        return nomes;
    }

    // The database's files by size, modification time and inode, looked at without opening them.
    std::string Estado() const {
        QString r;
        for (const char* arquivo : {"DADOS.db", "DADOS.db-wal", "DADOS.db-shm", "DADOS.db-journal"}) {
            struct stat st {};
            r += QLatin1String(arquivo);
            if (::lstat(QFile::encodeName(casa_.Arquivo(QLatin1String(arquivo))).constData(), &st) == 0)
                r += QStringLiteral(" %1 %2.%3 %4; ")
                         .arg(st.st_size)
                         .arg(st.st_mtim.tv_sec)
                         .arg(st.st_mtim.tv_nsec)
                         .arg(st.st_ino);
            else
                r += QStringLiteral(" nenhum; ");
        }
        return r.toStdString();
    }

    // The database as another program and the program itself see it: sound, with the last colour
    // saved, and still in use by the program; then the program closes and opens it again, reads
    // that colour and saves one more that another program reads.
    void Intacto(const QString& caso) {
        SCOPED_TRACE(caso.toStdString());
        const SaidaShell integridade = Sqlite3(Banco(), QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(integridade.saida, QStringLiteral("ok")) << integridade.erro.toStdString();
        EXPECT_EQ(Cores(ultima_), 1);
        EXPECT_FALSE(TravasPosix(Banco()).isEmpty());
        banco_->CloseConnection();
        banco_->OpenConnection();
        QSqlQuery q = banco_->Execute(
            QStringLiteral("SELECT count(*) FROM \"Cor\" WHERE \"Descrição da cor\" = ?"), {ultima_}, true);
        EXPECT_TRUE(q.next() && q.value(0).toInt() == 1) << ultima_.toStdString();
        q.finish();
        const QString nova = QStringLiteral("%1 %2").arg(++salvas_).arg(caso.left(16).toUpper());
        Salva(nova);
        EXPECT_EQ(Cores(nova), 1);
    }

private:
    // How many rows of the colour another program (the sqlite3 shell) reads.
    int Cores(const QString& cor) const {
        const SaidaShell leitor = Sqlite3(
            Banco(),
            QStringLiteral("SELECT count(*) FROM \"Cor\" WHERE \"Descrição da cor\" = '%1'").arg(cor));
        EXPECT_TRUE(leitor.Ok()) << leitor.erro.toStdString();
        return leitor.saida.toInt();
    }

    const CasaTemporaria& casa_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
    QString ultima_;
    int salvas_ = 0;
};

} // namespace zorv::teste
