// A stored query whose LIKE once ran past every limit and held the station: a pattern of a hundred
// thousand letters after a wildcard, over a memo of two million. With either wildcard the
// program's users type, it now ends within the query tools' limit, and the next query runs.
// (PostgreSQL's server matches its own LIKE under its own limit.)
#include <QElapsedTimer>

#include "EsperaConsulta.h"
#include "GBotao.h"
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

// A pattern of a hundred thousand letters is past the engine's limit on a pattern's length and is
// refused at once, saying so; one of forty thousand runs, and finds no row.
TEST_P(ConsultaLikeLonga, TerminaDentroDoLimiteEAProximaRoda) {
    Sql(QStringLiteral("UPDATE \"Clientes\" SET \"Obs\" = ? WHERE \"Código do cliente\" = '00000001'"),
        {QString(2000000, u'a')});
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    EsperaConsulta::LimiteMs = 2000;
    const struct {
        int letras;
        bool recusada;
    } casos[] = {{100000, true}, {40000, false}};
    for (const auto& c : casos)
        for (const QChar curinga : {u'*', u'%'}) {
            const QString nome = QStringLiteral("Longa %1 ").arg(c.letras) + curinga;
            SCOPED_TRACE(nome.toStdString());
            const QString sql =
                QStringLiteral("SELECT [Código do cliente] FROM Clientes WHERE [Obs] LIKE '") + curinga +
                QString(c.letras, u'a') + QStringLiteral("b'");
            Grava(nome.toUtf8().constData(), sql.toUtf8().constData());
            textosErro.clear();
            QElapsedTimer relogio;
            relogio.start();
            const int antes = int(janela->findChildren<frmBrowse*>().size());
            Roda(nome);
            // The limit plus a generous margin for a loaded machine; before, it never ended.
            EXPECT_LT(relogio.elapsed(), EsperaConsulta::LimiteMs + 5000);
            EXPECT_EQ(int(janela->findChildren<frmBrowse*>().size()), antes + (c.recusada ? 0 : 1));
            if (c.recusada) {
                ASSERT_EQ(textosErro.size(), 1);
                EXPECT_TRUE(textosErro.first().contains(QStringLiteral("O padrão do LIKE é longo demais")))
                    << textosErro.first().toStdString();
            } else {
                EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
                EXPECT_EQ(UltimosResultados()->grdBrowse()->ListCount(), 0);
            }
            Roda(QStringLiteral("Cidades"));
            ASSERT_NE(UltimosResultados(), nullptr);
            EXPECT_EQ(UltimosResultados()->grdBrowse()->ListCount(), 3)
                << textosErro.join(u'\n').toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLikeLonga, ::testing::Values(Motor::SQLite),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
