// Each document report over the whole documents fixture against stored output: the HTML
// export, and the "Texto" print type sent to the printer (its character-grid pages). The
// PDF of the same run gives the expected page count. ZORV_GRAVA_GOLDEN=1 writes the files.
#include <gtest/gtest.h>

#include "ApoioDocumentos.h"
#include "RawPrintSink.h"
#include "frmRel00313.h"
#include "frmRel00618.h"
#include "frmRel00629.h"
#include "frmRel00639.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

void ComparaGolden(const QByteArray& obtido, const QString& nome) {
    ComparaGoldenEm(QStringLiteral("reports/documentos/tests/golden"), obtido, nome);
}

class Golden : public Documentos {
protected:
    void TearDown() override {
        MotorRelatorio().DefineImpressoraTexto(nullptr);
        Documentos::TearDown();
    }
    void Confere(ReportForm& f, const char* nome, int paginas) {
        ASSERT_EQ(Imprime(f).size(), paginas);
        ComparaGolden(Exporta(f, QStringLiteral("Html"), QStringLiteral("doc.html")), QString::fromUtf8(nome) + ".html");
        // The exported pictures are named after the folder; the page refers to them by name.
        const QString prn = casa.Dir() + QStringLiteral("texto.prn");
        MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
        f.opcFrame3Cp[1]->click();
        Imprime(f);
        f.opcFrame3Cp[0]->click();
        QFile t(prn);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        ComparaGolden(t.readAll(), QString::fromUtf8(nome) + ".prn");
        EXPECT_TRUE(erros.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
};

} // namespace

TEST_P(Golden, OrdemDeServico) { Confere(*Novo<frmRel00313>(), "frmRel00313", 5); }
TEST_P(Golden, OrdemDeServicoDuasVias) { Confere(*Novo<frmRel00639>(), "frmRel00639", 6); }
TEST_P(Golden, Orcamento) { Confere(*Novo<frmRel00618>(), "frmRel00618", 2); }
TEST_P(Golden, TabelaDePreco) { Confere(*Novo<frmRel00629>(), "frmRel00629", 2); }

INSTANTIATE_TEST_SUITE_P(SQLite, Golden, ::testing::Values(Motor::SQLite), NomeMotorTeste);
