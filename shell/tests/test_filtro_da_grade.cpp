// A record form's grid view filtered from its filter bar: the main window's record count and the
// grid's status bar say how many rows the filter left (the count "0 Reg" for none), and the
// keyboard stays in the filter box the person types in.
#include "AtualizaBotoes.h"
#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "EsperaTeste.h"
#include "GListVBarras.h"
#include "GListVLista.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class FiltroDaGrade : public BalcaoTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, FiltroDaGrade, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// Sixteen colours; the colours form in grid view, its filter box typed into and applied by Enter,
// then cleared by Backspace.
TEST_P(FiltroDaGrade, ContagemESituacaoSeguemOFiltro) {
    for (const char* cor : {"AMARELO", "AZUL", "BEGE", "BRANCO", "CINZA", "DOURADO", "GRAFITE", "LARANJA", "MARROM",
                            "PRATA", "PRETO", "ROSA", "ROXO", "VERDE", "VERMELHO", "VINHO"})
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)", {QString::fromLatin1(cor)});
    Menu("Menu_309(15)");
    auto* f = dynamic_cast<FormContract*>(janela->FormAtivoWidget());
    ASSERT_NE(f, nullptr);
    // It opens on a new record: dropped by Cancel, then the grid view.
    resposta = RESPOSTA_SIM;
    Clica(janela->Barra()->Botao(CmdCancela));
    ASSERT_EQ(f->vgSituacao(), SitVendo);
    Clica(janela->Barra()->Botao(CmdBrowse));
    ASSERT_TRUE(f->vgEmBrowse());
    GListV* grade = f->grdBrowse();
    QLabel* contador = janela->Barra()->Contador();
    const auto status = [grade] { return grade->Lista()->BarraStatus()->TextoRegistros(); };
    const auto reg = [this](int n) { return TextoContador(janela->Barra()->BaseContador(), n); };
    ASSERT_EQ(contador->text(), reg(16));

    QLineEdit* caixa = grade->Lista()->CaixaFiltro(1);
    ASSERT_NE(caixa, nullptr);
    Clica(caixa);
    ASSERT_EQ(Foco(), caixa) << CadeiaDoFoco();
    // What is typed, the box's text then, and the rows it leaves.
    struct Passo {
        const char* nome;
        std::function<void()> digita;
        const char* texto;
        int linhas;
    };
    const Passo passos[] = {
        {"B", [] { Escreve(QStringLiteral("B")); }, "B", 2},
        {"BX", [] { Escreve(QStringLiteral("X")); }, "BX", 0},
        {"back to B", [] { Tecla(Qt::Key_Backspace); }, "B", 2},
        {"no filter", [] { Tecla(Qt::Key_Backspace); }, "", 16},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.digita();
        Tecla(Qt::Key_Return);
        EXPECT_EQ(caixa->text(), QString::fromLatin1(p.texto));
        EXPECT_EQ(grade->ListCount(), p.linhas);
        EXPECT_EQ(contador->text(), reg(p.linhas));
        EXPECT_TRUE(contador->isVisible());
        // "?/" while no row is current (Enter leaves none), then the rows there are (none for 0).
        EXPECT_EQ(status().section(u'/', 1), p.linhas ? QString::number(p.linhas) : QString())
            << status().toStdString();
        EXPECT_EQ(Foco(), caixa) << CadeiaDoFoco();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

} // namespace
