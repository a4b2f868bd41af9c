// A stored query whose LIKE once ran past every limit and held the station: a pattern of a hundred
// thousand letters after a wildcard, over a memo of two million. With either wildcard the
// program's users type, it now ends within the query tools' limit, and the next query runs.
// (PostgreSQL's server matches its own LIKE under its own limit.)
#include <QElapsedTimer>

#include "EsperaConsulta.h"
#include "GListV.h"
#include "JanelaConsultasTeste.h"
#include "frmBrowse.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ConsultaLikeLonga : public JanelaConsultasTeste {
protected:
    void TearDown() override {
        EsperaConsulta::LimiteMs = qint64(MotorBanco::kTempoLeituraSeg) * 1000;
        JanelaConsultasTeste::TearDown();
    }
    // Runs a stored query from a new list, as a person does: its name clicked, then OK.
    void Roda(const QString& nome) {
        frmSeleQueries* lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), nome);
        Clica(lista->botOk());
        if (janela->findChild<frmSeleQueries*>() == lista) Clica(lista->botRetorna());
    }
    frmBrowse* UltimosResultados() const {
        const auto janelas = janela->findChildren<frmBrowse*>();
        return janelas.isEmpty() ? nullptr : janelas.last();
    }
};

TEST_P(ConsultaLikeLonga, TerminaDentroDoLimiteEAProximaRoda) {
    Sql(QStringLiteral("UPDATE \"Clientes\" SET \"Obs\" = ? WHERE \"Código do cliente\" = '00000001'"),
        {QString(2000000, u'a')});
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    EsperaConsulta::LimiteMs = 2000;
    const QString corrida(100000, u'a');
    for (const QChar curinga : {u'*', u'%'}) {
        const QString nome = QStringLiteral("Longa ") + curinga;
        SCOPED_TRACE(nome.toStdString());
        const QString sql =
            QStringLiteral("SELECT [Código do cliente] FROM Clientes WHERE [Obs] LIKE '") + curinga + corrida + u"b'";
        Grava(nome.toUtf8().constData(), sql.toUtf8().constData());
        textosErro.clear();
        QElapsedTimer relogio;
        relogio.start();
        Roda(nome);
        // The limit plus a generous margin for a loaded machine; before, it never ended.
        EXPECT_LT(relogio.elapsed(), EsperaConsulta::LimiteMs + 5000);
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        Roda(QStringLiteral("Cidades"));
        ASSERT_NE(UltimosResultados(), nullptr);
        EXPECT_EQ(UltimosResultados()->grdBrowse()->ListCount(), 3) << textosErro.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLikeLonga, ::testing::Values(Motor::SQLite),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
