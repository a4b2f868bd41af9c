// The life cycle of a record form: rights at load, the reconnect question, the first change,
// closing with pending changes, the last form closing (the structure window with them), the
// editable mark and the first field.
#include <QTest>
#include <gtest/gtest.h>


#include "BarraFerramentas.h"
#include "Contexto.h"
#include "Ini.h"
#include "SeletorOrdem.h"
#include "Sessao.h"
#include "FichaTeste.h"
#include "Recursos.h"
#include "VidaForm.h"

namespace zorv::teste {
namespace {

using VidaForm = PrincipalComBanco;

// Each case sets the group's rights and the form's own delete setting, then expects the form to
// open in situation 1 with each right granted only where both allow it.
TEST_F(VidaForm, DireitosDoGrupoSoRetiramDireitos) {
    struct Caso {
        int direitos;
        bool proprioExclusao; // the form's own delete setting
        bool inclusao, alteracao, exclusao;
    };
    const Caso casos[] = {
        {4 | 8 | 16, true, true, true, true},
        {4 | 8 | 16, false, true, true, false}, // a form that switched delete off keeps it off
        {8 | 16, true, false, true, true},      // no insert right: the form opens viewing
        {4, true, true, false, false},
        {0, true, false, false, false},
    };
    // The table gives insert for bit 4 alone and everything but insert for 8|16. No case lacks
    // just one of 8 and 16.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direitos);
        cadastro->direitos = c.direitos;
        FichaTeste* f = AbreFicha([&c](FichaTeste& f) { f.temExclusao = c.proprioExclusao; });
        EXPECT_EQ(f->vgSituacao(), 1);
        EXPECT_EQ(f->vgTemInclusao(), c.inclusao);
        EXPECT_EQ(f->vgTemAlteracao(), c.alteracao);
        EXPECT_EQ(f->vgTemExclusao(), c.exclusao);
        // Closing every window between cases makes the next case open a new form under its own
        // rights.
        janela->AreaMDI()->closeAllSubWindows();
    }
}

TEST_F(VidaForm, PerguntaDeDireitosQueFalhaRecusaEMostraOErro) {
    // The rights query throws instead of answering. The checks below expect the form to open
    // anyway, with no rights at all.
    cadastro->pergunta = []() -> int { throw GErro(3078, QStringLiteral("Permissao"), QStringLiteral("tabela ausente")); };
    // Restored in grid view: the grid's own rights are taken away with the form's.
    GravaIni(ctx().g_estacao + QStringLiteral("frmFicha - Peças"), QStringLiteral("Em browse"), QStringLiteral("-1"), ctx().g_ini);
    // The grid's rights are switched on in the callback, so the false checks below show the
    // refusal turning them off.
    FichaTeste* f = AbreFicha([](FichaTeste& f) {
        f.grade->SetAllowInsert(true);
        f.grade->SetAllowEdit(true);
        f.grade->SetAllowDelete(true);
    });
    EXPECT_TRUE(f->vgEmBrowse());
    EXPECT_FALSE(f->vgTemInclusao() || f->vgTemAlteracao() || f->vgTemExclusao());
    EXPECT_FALSE(f->grade->AllowInsert() || f->grade->AllowEdit() || f->grade->AllowDelete());
    // Exactly one error is recorded, not one per right.
    EXPECT_EQ(erros.size(), 1);
}

TEST_F(VidaForm, ConexaoPerdidaPerguntaSeReconecta) {
    // Error 3251 here, unlike 3078 above, leads to the reconnect question instead of a quiet
    // refusal.
    cadastro->pergunta = []() -> int { throw GErro(3251, QStringLiteral("Permissao"), QString()); };
    DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
        caixas << QString::number(estilo) + u' ' + texto;
        // Answers No. The checks then expect the logged user cleared and the main window hidden.
        return int(RESPOSTA_NAO);
    });
    ctx().UsuarioLogado = QStringLiteral("ANA");
    AbreFicha();
    // Exactly one box, with style 36 and text 1138, and no other box before or after it.
    EXPECT_EQ(caixas, QStringList{QStringLiteral("36 ") + CarregaResString(1138)});
    EXPECT_TRUE(ctx().UsuarioLogado.isEmpty());
    EXPECT_FALSE(janela->isVisible());
}

// g_inicia_alteracao is a one-shot flag. The first IniciaAlteracao on a form in situation 1 moves
// it to 3 and clears the flag.
TEST_F(VidaForm, PrimeiraAlteracaoPassaAEditar) {
    InserePecas(1);
    FichaTeste* f = AbreFicha();
    ASSERT_TRUE(sessao().g_inicia_alteracao);
    IniciaAlteracao(f);
    EXPECT_EQ(f->vgSituacao(), 3);
    EXPECT_FALSE(sessao().g_inicia_alteracao);
    // From situation 2, the call leaves the situation unchanged whether the flag is clear or set
    // again.
    f->situacao = 2;
    IniciaAlteracao(f); // later changes cost nothing
    EXPECT_EQ(f->vgSituacao(), 2);
    sessao().g_inicia_alteracao = true;
    IniciaAlteracao(f);
    EXPECT_EQ(f->vgSituacao(), 2); // an insert stays an insert
}

TEST_F(VidaForm, FecharComAlteracoesPendentes) {
    struct Caso {
        int resposta;
        bool salvaFalha;
        bool fica;
        const char* rotina; // what the answer ran
    };
    // The fake save sets situation 1 only when it succeeds. So Yes with a failed save keeps the
    // form, Yes that saves and No both let it close, and Cancel runs nothing and keeps it.
    const Caso casos[] = {
        {RESPOSTA_SIM, true, true, "SalvaDados"},
        {RESPOSTA_SIM, false, false, "SalvaDados"},
        {RESPOSTA_NAO, false, false, "CancelaAlteracoes"},
        {RESPOSTA_CANCELA, false, true, ""},
    };
    InserePecas(1);
    FichaTeste* f = AbreFicha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        QStringList rodadas;
        // The fakes write their names into rodadas, so the join below names exactly what the
        // answer ran; each case installs fresh fakes bound to its own flags.
        Rotina("SalvaDados", [&](QWidget* w, const QVariantList&) {
            rodadas << QStringLiteral("SalvaDados");
            if (!c.salvaFalha) dynamic_cast<FichaTeste*>(w)->situacao = 1;
            return 0;
        });
        Rotina("CancelaAlteracoes", [&](QWidget* w, const QVariantList&) {
            rodadas << QStringLiteral("CancelaAlteracoes");
            dynamic_cast<FichaTeste*>(w)->situacao = 1;
            return 0;
        });
        DefineRespostaCaixa([&](const QString& texto, int estilo, const QString& titulo) {
            caixas << QString::number(estilo) + u' ' + titulo + u'|' + texto;
            return c.resposta;
        });
        caixas.clear();
        // Situation 3 before each call marks the form as changed again, since an earlier case may
        // have left it at 1.
        f->situacao = 3;
        EXPECT_EQ(ConfirmaSaida(f), c.fica);
        // Each case shows the same single box: style 35, a title of text 1000 followed by Peças,
        // and text 1001.
        EXPECT_EQ(caixas, QStringList{QStringLiteral("35 ") + CarregaResString(1000) + QStringLiteral("Peças|") + CarregaResString(1001)});
        EXPECT_EQ(rodadas.join(u','), QString::fromLatin1(c.rotina));
    }
    // In situation 1 nothing is pending, so ConfirmaSaida returns false without asking.
    f->situacao = 1;
    caixas.clear();
    EXPECT_FALSE(ConfirmaSaida(f));
    EXPECT_TRUE(caixas.isEmpty());
}

// Repair stays off while any form is open. Finalizing b alone takes b's toolbar away, and only a's
// finalizing turns repair back on.
TEST_F(VidaForm, UltimaFichaFechadaDevolveAReparacao) {
    FichaTeste* a = AbreFicha();
    FichaTeste* b = AbreFicha([](FichaTeste& f) { f.setObjectName(QStringLiteral("frmFicha2")); });
    EXPECT_FALSE(janela->Acao(CmdRepara)->isEnabled());
    EXPECT_EQ(ContaFormsAbertos(), 2);
    FinalizaForm(b);
    EXPECT_FALSE(janela->Acao(CmdRepara)->isEnabled());
    EXPECT_FALSE(b->vgTb());
    // b's container is deleted before a is finalized, leaving a as the only open form.
    delete b->parentWidget();
    FinalizaForm(a);
    EXPECT_TRUE(janela->Acao(CmdRepara)->isEnabled());
    EXPECT_FALSE(janela->Acao(CmdInclui)->isEnabled()); // the main window's own toolbar
    // The main toolbar's order selector is left with no entries.
    EXPECT_EQ(janela->Barra()->Seletor()->ListCount(), 0);
}

// The structure window counts as an open form, so repair comes back only once it closes too,
// whether by close() or by Esc.
TEST_F(VidaForm, JanelaDeEstruturaAbertaMantemAReparacaoDesligada) {
    ASSERT_TRUE(janela->Acao(CmdRepara)->isEnabled());
    janela->ExecutaComando(CmdInfo);
    QMdiSubWindow* estrutura = Janelas().value(0);
    ASSERT_TRUE(estrutura && estrutura->widget()->objectName() == QStringLiteral("frmInfoDB"));
    EXPECT_FALSE(janela->Acao(CmdRepara)->isEnabled()) << "the window's load switches the repair off";

    FichaTeste* f = AbreFicha();
    EXPECT_EQ(ContaFormsAbertos(), 2) << "the structure window counts as an open form";
    FinalizaForm(f);
    delete f->parentWidget();
    EXPECT_FALSE(janela->Acao(CmdRepara)->isEnabled()) << "a record form closing leaves the structure window open";

    // Closed windows are deleted later. Flushing the deferred deletes lets Janelas() and the
    // repair action show the close.
    const auto apagados = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    estrutura->close();
    apagados();
    EXPECT_TRUE(Janelas().isEmpty());
    EXPECT_TRUE(janela->Acao(CmdRepara)->isEnabled()) << "the last window closing gives the repair back";

    janela->ExecutaComando(CmdInfo);
    QTest::keyClick(Janelas().value(0)->widget(), Qt::Key_Escape);
    apagados();
    EXPECT_TRUE(Janelas().isEmpty());
    EXPECT_TRUE(janela->Acao(CmdRepara)->isEnabled()) << "Esc closes it the same way";
}

// Field 2 is tagged BRW and stays unmarked: its property is never set through -1, 0 and -1 again,
// while fields 0 and 1 follow each value.
TEST_F(VidaForm, MarcaDeEditavelEPrimeiroCampo) {
    FichaTeste* f = AbreFicha();
    f->caixas.at(2)->setProperty("Tag", QStringLiteral("BRW"));
    for (int valor : {-1, 0, -1}) {
        MarcaCamposEditaveis(f, valor);
        EXPECT_EQ(f->caixas.at(0)->property("WhatsThisHelpID").toInt(), valor);
        EXPECT_EQ(f->caixas.at(1)->property("WhatsThisHelpID").toInt(), valor);
        EXPECT_FALSE(f->caixas.at(2)->property("WhatsThisHelpID").isValid());
    }
    // The form is activated and focus is put on the list first, so FocaPrimeiroCampo has to move
    // it.
    f->activateWindow();
    f->itens->setFocus();
    FocaPrimeiroCampo(f);
    EXPECT_EQ(QApplication::focusWidget(), f->caixas.at(0));
    // A disabled first field is passed over, and focus goes to the next one.
    f->caixas.at(0)->setEnabled(false);
    FocaPrimeiroCampo(f);
    EXPECT_EQ(QApplication::focusWidget(), f->caixas.at(1));
}

} // namespace
} // namespace zorv::teste
