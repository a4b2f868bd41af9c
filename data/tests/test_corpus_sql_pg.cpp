// The statement corpus on the private PostgreSQL server of the tests.
#define ZORV_CORPUS_SEM_SQLITE
#include "test_corpus_sql.cpp"

#include <QCoreApplication>
#include <QDateTime>

TEST(CorpusSQL, PostgreSQL) {
    if (qEnvironmentVariableIsEmpty("ZORV_PG_SOCKET"))
        GTEST_SKIP() << "ZORV_PG_SOCKET não definida: sem servidor de teste";
    zorv::teste::CasaTemporaria casa;
    zorv::GConnection conexao;
    // A database of its own, so that a second run never finds the first one's rows.
    const QString nome = QStringLiteral("corpus_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    zorv::GDataBase* banco = zorv::teste::BancoPostgreSQL(conexao, nome);
    banco->OpenConnection(true);
    zorv::teste::ExecutaCorpus(banco);
}
