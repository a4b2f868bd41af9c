// The child grids show their column titles at the top of their header, read from the header's
// pixels: the supplier's contacts (a supplier already kept, and one typed and saved by the keys),
// the invoice's items and the service order's items. No empty caption bar pushes the titles down.
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "Abridores.h"
#include "ArranjoTeste.h"
#include "Comandos.h"
#include "ModeloCadastro.h"
#include "ProgramaTeste.h"
#include "frmForneced.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The most a header's first text row lies below its top when no caption bar stands over it.
constexpr int kTopoDosTitulos = 8;

class TitulosDasGrades : public ProgramaTeste {
protected:
    ModeloCadastro* Abre(const char* entrada) {
        janela->Menu(QString::fromLatin1(entrada))->trigger();
        QApplication::processEvents();
        return dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
    }
    // The grid's page brought forward by a click on its tab, when it sits on one.
    static void MostraPagina(ModeloCadastro* form, GListV* grade) {
        for (QTabWidget* abas : form->findChildren<QTabWidget*>())
            for (int p = 0; p < abas->count(); ++p)
                if (abas->widget(p)->isAncestorOf(grade)) {
                    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(p).center());
                    QApplication::processEvents();
                }
    }
    void ConfereTitulos(const char* caso, ModeloCadastro* form, const QStringList& esperados) {
        ASSERT_NE(form, nullptr) << caso;
        GListV* grade = form->Grid().value(0);
        ASSERT_NE(grade, nullptr) << caso;
        MostraPagina(form, grade);
        QStringList titulos;
        for (int i = 1; i <= grade->Columns().Count(); ++i)
            if (!grade->Columns().Item(i)->Hidden()) titulos << grade->Columns().Item(i)->Title();
        for (const QString& t : esperados) EXPECT_TRUE(titulos.contains(t)) << caso << ": " << t.toStdString();
        const TitulosDaGrade lidos = TitulosDesenhados(*grade);
        EXPECT_TRUE(lidos.semTexto.isEmpty()) << caso << ": no title drawn for " << lidos.semTexto.join(u'|').toStdString();
        EXPECT_GE(lidos.topoDoTexto, 0) << caso;
        EXPECT_LE(lidos.topoDoTexto, kTopoDosTitulos) << caso << ": a band over the titles";
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, TitulosDasGrades, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(TitulosDasGrades, GradesMostramSeusTitulosNoTopo) {
    const QStringList contatos = {QStringLiteral("Nome"), QStringLiteral("Data nascimento"), QStringLiteral("Fone"),
                                  QStringLiteral("Fax"), QStringLiteral("Celular"), QStringLiteral("E-mail")};
    Sql(QStringLiteral("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\", "
                       "\"Tipo de pessoa\") VALUES ('0000900', 'ACME', 'JURÍDICA')"));
    ModeloCadastro* fornecedores = Abre("Menu_309(5)");
    ConfereTitulos("supplier kept", fornecedores, contatos);

    // A supplier typed in and saved by the keys.
    QTest::keyClick(janela.get(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(fornecedores->vgSituacao(), SitIncluindo) << caixas.join(u'\n').toStdString();
    QTest::mouseClick(fornecedores->findChild<QTabWidget*>()->tabBar(), Qt::LeftButton, {},
                      fornecedores->findChild<QTabWidget*>()->tabBar()->tabRect(0).center());
    auto* nome = qobject_cast<QLineEdit*>(fornecedores->txtCampoTab(frmForneced::CpNome)->CtPriWidget());
    QTest::mouseClick(nome, Qt::LeftButton);
    QTest::keyClicks(nome, QStringLiteral("pecas sul"));
    auto* tipo = qobject_cast<QLineEdit*>(fornecedores->txtCampoTab(frmForneced::CpTipoPessoa)->CtPriWidget());
    QTest::mouseClick(tipo, Qt::LeftButton);
    QTest::keyClicks(tipo, QStringLiteral("J"));
    QTest::keyClick(janela.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(fornecedores->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    ConfereTitulos("supplier saved", fornecedores, contatos);
    Abridores::Moldura(fornecedores)->close();

    ConfereTitulos("invoice", Abre("Menu_309(1)"), {QStringLiteral("Quantidade")});
    ConfereTitulos("service order", Abre("Menu_309(0)"), {QStringLiteral("Quantidade")});
}

} // namespace
