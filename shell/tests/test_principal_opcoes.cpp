// The main window's settings and features: window state and refresh interval from ZORV.INI,
// size and caption, the user's backgrounds, the order selector put back by a grid sort, and
// the spelling check.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "BarraFerramentas.h"
#include "ConexaoAplicacao.h"
#include "FundoPrincipal.h"
#include "GBotao.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GListVDados.h"
#include "GRecordSet.h"
#include "Ini.h"
#include "Ortografia.h"
#include "PrincipalTeste.h"
#include "RecursosFigura.h"
#include "SeletorOrdem.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "frmOrtografia.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Reads a key of the Opcoes section from the INI file the context points at.
QString Opcao(const char* chave) { return LeIni(QStringLiteral("Opcoes"), QString::fromLatin1(chave), ctx().g_ini); }

// Built on Principal, whose janela, casa, caixas, Registra, Ativo and Rotina the tests below use.
class Opcoes : public Principal {
protected:
    // A new main window over the settings as they are now in ZORV.INI.
    void Recria() {
        // Destroying the old window before building the new one lets its own write to the INI
        // finish first, so the new window reads the settings the test left.
        janela.reset();
        janela = std::make_unique<mdiZORV>();
    }
};

TEST_F(Opcoes, TempoDeRefreshLidoAteOPrimeiroNaoDigito) {
    struct Caso {
        const char* gravado;
        int segundos;
        const char* depois;
    };
    // Each case gives the stored text (nullptr removes the key), the interval expected in seconds,
    // and the key's text afterwards. The number is read up to the first non-digit, so 12,5 gives
    // 12 and 7 s gives 7, and the text is kept. A missing key, 0 or abc gives 25, and the key is
    // rewritten as 25. 99999999 is held to 3600 but stays stored as written.
    const Caso casos[] = {{nullptr, 25, "25"}, {"0", 25, "25"}, {"12,5", 12, "12,5"}, {"7 s", 7, "7 s"},
                          {"abc", 25, "25"},   {"99999999", 3600, "99999999"}};
    for (const Caso& c : casos) {
        GravaIni(QStringLiteral("Opcoes"), QStringLiteral("Tempo refresh"),
                 c.gravado ? std::optional<QString>(QString::fromLatin1(c.gravado)) : std::nullopt, ctx().g_ini);
        Recria();
        // The timer holds milliseconds, so 25 seconds is expected as 25000.
        EXPECT_EQ(janela->Barra()->TimerRefresh()->interval(), c.segundos * 1000) << (c.gravado ? c.gravado : "(none)");
        EXPECT_EQ(Opcao("Tempo refresh"), QString::fromLatin1(c.depois));
    }
}

TEST_F(Opcoes, SoAJanelaMaximizadaEHonrada) {
    // Values carry a leading space, as stored. States 1 and 0 both give a normal window once
    // shown.
    for (const char* estado : {" 1", " 0"}) {
        janela.reset(); // a closing window writes its own state
        GravaIni(QStringLiteral("Opcoes"), QStringLiteral("WindowState"), QString::fromLatin1(estado), ctx().g_ini);
        Recria();
        janela->show();
        EXPECT_EQ(janela->windowState(), Qt::WindowNoState) << estado;
    }
    janela.reset();
    // With state 2 the maximized flag is set before show, and after events are processed the shown
    // window reports maximized. Closing it rewrites the key as 2, without the space.
    GravaIni(QStringLiteral("Opcoes"), QStringLiteral("WindowState"), QStringLiteral(" 2"), ctx().g_ini);
    Recria();
    EXPECT_TRUE(janela->windowState() & Qt::WindowMaximized);
    janela->show();
    QApplication::processEvents();
    EXPECT_TRUE(janela->isMaximized()) << int(janela->windowState());
    janela->close();
    EXPECT_EQ(Opcao("WindowState"), QStringLiteral("2"));
}

TEST_F(Opcoes, TamanhoTituloEMinimo) {
    // A first start: no place or size kept from an earlier window.
    janela.reset();
    // Removes the whole section keyed by station, window class and resource string 1020, so no
    // stored place or size exists.
    GravaIni(ctx().g_estacao + QStringLiteral("mdiZORV - ") + CarregaResString(1020), std::nullopt, std::nullopt, ctx().g_ini);
    Recria();
    const QRect trabalho = janela->screen()->availableGeometry();
    // Available right edge plus one, less 40, on each axis: an available area from 0,0 to
    // 1919,1039 gives 1880 by 1000.
    EXPECT_EQ(janela->size(), QSize(trabalho.right() + 1 - 40, trabalho.bottom() + 1 - 40));
    EXPECT_EQ(janela->windowTitle(), CarregaResString(1020) + QChar(0xA0));
    janela->show();
    // The 50 by 50 resize is held to at least a third of the screen: 640 by 360 on a 1920 by 1080
    // screen.
    janela->resize(50, 50);
    const QSize tela = janela->screen()->size();
    EXPECT_GE(janela->width(), tela.width() / 3);
    EXPECT_GE(janela->height(), tela.height() / 3);
    EXPECT_EQ(janela->Barra()->Contador()->text(), QString()) << "no form, no counter";
}

// A picture file of one colour in the home folder.
QString Figura(const CasaTemporaria& casa, const char* nome, QColor cor) {
    // An 8 by 8 image of one colour. QImage::save picks the format from the file's extension, and
    // its result is not checked.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(cor);
    const QString caminho = casa.Arquivo(QString::fromLatin1(nome));
    img.save(caminho);
    return caminho;
}

// The logged user's name is the key under which each choice is stored, in the PANO DE FUNDO and
// MARCA D'AGUA sections.
TEST_F(Opcoes, FundosDoUsuario) {
    ctx().UsuarioLogado = QStringLiteral("ANA");
    const QString textura = Figura(casa, "textura.png", Qt::red);
    const QString marca = Figura(casa, "marca.png", Qt::blue);
    QString escolhido;
    // The file chooser is replaced by a lambda returning escolhido, so each step sets the answer
    // before DefinePanoFundo asks for it; an empty answer means nothing was chosen.
    janela->Fundo().EscolheArquivo = [&] { return escolhido; };
    // The tile of the MDI area, read after each change to check the picture actually in use.
    cPicTile& tile = janela->AreaMDI()->Fundo().Tile();

    escolhido = textura;
    janela->DefinePanoFundo(FundoPrincipal::Escolhido, FundoPrincipal::Textura);
    EXPECT_EQ(LeIni(QStringLiteral("PANO DE FUNDO"), QStringLiteral("ANA"), ctx().g_ini), textura);
    EXPECT_EQ(tile.Picture().pixelColor(0, 0), QColor(Qt::red));

    escolhido.clear();
    janela->DefinePanoFundo(FundoPrincipal::Escolhido, FundoPrincipal::Textura);
    EXPECT_EQ(LeIni(QStringLiteral("PANO DE FUNDO"), QStringLiteral("ANA"), ctx().g_ini), textura) << "nothing chosen";

    // A file with a picture's extension but text inside. The user's key is cleared to empty, while
    // the picture already shown is kept.
    const QString quebrada = casa.Arquivo(QStringLiteral("quebrada.jpg"));
    QFile f(quebrada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é figura");
    f.close();
    escolhido = quebrada;
    janela->DefinePanoFundo(FundoPrincipal::Escolhido, FundoPrincipal::Textura);
    EXPECT_EQ(LeIni(QStringLiteral("PANO DE FUNDO"), QStringLiteral("ANA"), ctx().g_ini), QString());
    EXPECT_EQ(tile.Picture().pixelColor(0, 0), QColor(Qt::red)) << "the background stays";

    escolhido = marca;
    janela->DefinePanoFundo(FundoPrincipal::Escolhido, FundoPrincipal::MarcaDagua);
    EXPECT_EQ(LeIni(QStringLiteral("MARCA D'AGUA"), QStringLiteral("ANA"), ctx().g_ini), marca);

    // The standard texture is resource picture 6.
    janela->DefinePanoFundo(FundoPrincipal::Padrao, FundoPrincipal::Textura);
    EXPECT_EQ(tile.Picture(), CarregaResPicture(6).toImage());

    // A watermark deleted since it was chosen is not shown; its key stays.
    QFile::remove(marca);
    // Recria gives a window that has not yet applied ANA's choices, so applying them here meets
    // the deleted watermark file.
    Recria();
    janela->Fundo().AplicaFundosUsuario(QStringLiteral("ANA"));
    EXPECT_EQ(janela->AreaMDI()->Fundo().Tile().TransPicture(), CarregaResPicture(7).toImage()) << "the standard one stays";
    EXPECT_EQ(LeIni(QStringLiteral("MARCA D'AGUA"), QStringLiteral("ANA"), ctx().g_ini), marca);
    // The user name lives in the shared context, so it is cleared for the next test.
    ctx().UsuarioLogado.clear();
}

TEST_F(Opcoes, OrdenarPeloTituloEmGradeVoltaOSeletorAoInicio) {
    // The test's own connection, on an SQLite file in the temporary folder. It is registered as
    // the application's so the grid and the recordset routine read these rows.
    GConnection conexao;
    GDataBase* banco = conexao.Add(QStringLiteral("DADOS"));
    banco->SetDataBaseType(BANCO_SQLITE);
    banco->SetDataBaseDir(casa.Dir());
    banco->SetDataBaseName(QStringLiteral("DADOS.db"));
    banco->SetStringConnection(ModeloConexaoSQLite());
    banco->OpenConnection(true);
    DefineConexaoAplicacao(&conexao);
    for (const char* cor : {"AZUL", "VERDE"})
        banco->Execute(QStringLiteral("INSERT INTO [Cor] ([Descrição da cor]) VALUES (?)"), {QString::fromLatin1(cor)}, true);

    // After frmClientes is registered, triggering its menu entry opens the form that Ativo
    // returns.
    Registra("frmClientes");
    janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
    FormRegistroTeste* form = Ativo();
    form->grade = new GListV(form);
    form->layout()->addWidget(form->grade);
    form->grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Cor]"), 1);
    // Three order entries; index 2 is chosen through the bar's selector and read back through the
    // window.
    for (const char* o : {"(nenhuma)", "Descrição", "Código"}) janela->SeletorOrdemAddItem(QString::fromUtf8(o));
    janela->Barra()->Seletor()->SetListIndex(2);
    ASSERT_EQ(janela->SeletorOrdemListIndex(), 2);
    const int coluna = form->grade->Dados().NumeroColuna(QString::fromUtf8("Descrição da cor"));
    ASSERT_GT(coluna, 0);

    // Sorting the grid by the description column: while the form shows fields the selector is
    // untouched, and in browse mode the same call puts it back to entry 0.
    form->grade->DefineOrderColumn(coluna, 99);
    EXPECT_EQ(janela->SeletorOrdemListIndex(), 2) << "fields shown: the selector stays";
    form->emBrowse = true;
    form->grade->DefineOrderColumn(coluna, 99);
    EXPECT_EQ(janela->SeletorOrdemListIndex(), 0);

    // Choosing entry 0 keeps the grid's sort marks; another entry clears them.
    QList<int> usados;
    // The routine AbreRecordsetForm is replaced by one that records the active form's index in
    // use; the comma expression appends and then returns 0.
    Rotina("AbreRecordsetForm", [&](QWidget*, const QVariantList&) { return usados << Ativo()->vgIndEmUso(), 0; });
    // Both index and text are set. Entry 0 keeps the column's sort mark, while entry 2 clears it
    // and the reopen records index 2.
    janela->Barra()->Seletor()->SetListIndex(0);
    janela->Barra()->Seletor()->Campo()->setText(janela->SeletorOrdemList(0));
    EXPECT_NE(form->grade->EstadoColuna(coluna).OrderDirection, 0);
    janela->Barra()->Seletor()->SetListIndex(2);
    janela->Barra()->Seletor()->Campo()->setText(janela->SeletorOrdemList(2));
    EXPECT_EQ(form->grade->EstadoColuna(coluna).OrderDirection, 0);
    EXPECT_FALSE(usados.isEmpty());
    EXPECT_EQ(usados.last(), 2);

    // The grid is deleted and its pointer nulled while the form exists. The registration is
    // cleared because conexao is local and is destroyed at the end of the test.
    delete form->grade;
    form->grade = nullptr;
    DefineConexaoAplicacao(nullptr);
}

TEST_F(Opcoes, ContadorEPainelDeDadosSeguemORecordset) {
    GConnection conexao;
    GDataBase* banco = conexao.Add(QStringLiteral("DADOS"));
    banco->SetDataBaseType(BANCO_SQLITE);
    banco->SetDataBaseDir(casa.Dir());
    banco->SetDataBaseName(QStringLiteral("DADOS.db"));
    banco->SetStringConnection(ModeloConexaoSQLite());
    banco->OpenConnection(true);
    for (const char* cor : {"AZUL", "VERDE", "PRETO"})
        banco->Execute(QStringLiteral("INSERT INTO [Cor] ([Descrição da cor]) VALUES (?)"), {QString::fromLatin1(cor)}, true);
    // A recordset on table Cor over the three rows, placed on the first one; the form is pointed
    // at it.
    GRecordSet rs;
    rs.SetDataBase(banco);
    rs.SetSource(QStringLiteral("Cor"));
    rs.OpenRecordSet();
    rs.MoveFirst();

    Registra("frmClientes");
    janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
    FormRegistroTeste* form = Ativo();
    form->tb = &rs;
    form->painel = new QWidget(form);
    form->layout()->addWidget(form->painel);
    // In viewing state the counter shows resource string 321 with 3, navigation is enabled and the
    // data panel is on.
    janela->AtualizaBotoes(form, SitVendo);
    EXPECT_TRUE(janela->Barra()->Contador()->isVisibleTo(janela.get()));
    EXPECT_EQ(janela->Barra()->Contador()->text(), TextoContador(CarregaResString(321), 3));
    EXPECT_TRUE(janela->Acao(CmdPrimeiro)->isEnabled());
    EXPECT_TRUE(janela->Barra()->Navegacao()->isEnabled());
    EXPECT_TRUE(form->painel->isEnabled());

    // An empty result: the panel goes off and the focus moves to the insert button.
    rs.SetFilter(QStringLiteral("[Descrição da cor] = 'ROXO'"));
    rs.OpenRecordSet();
    janela->AtualizaBotoes(form, SitVendo);
    EXPECT_EQ(janela->Barra()->Contador()->text(), TextoContador(CarregaResString(321), 0));
    EXPECT_FALSE(form->painel->isEnabled());
    EXPECT_TRUE(janela->Barra()->Botao(CmdInclui)->hasFocus());
    janela->AtualizaBotoes(form, SitIncluindo);
    EXPECT_TRUE(form->painel->isEnabled()) << "inserting frees the panel";
    // Unhooked because rs is a local destroyed before the fixture's window.
    form->tb = nullptr;
}

class Ortografia_ : public Principal {
protected:
    // DicionarioPadrao returns a reference shared across tests; the path one test changes is put
    // back before Principal's own teardown.
    void TearDown() override {
        Ortografia::DicionarioPadrao() = QStringLiteral("/usr/share/hunspell/pt_BR");
        Principal::TearDown();
    }
};

TEST_F(Ortografia_, SugereESubstituiAPalavraErrada) {
    Ortografia dicionario;
    // Needs the pt_BR hunspell dictionary; the message names the package.
    ASSERT_TRUE(dicionario.Disponivel()) << "hunspell-pt-br";
    Registra("frmClientes");
    janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
    FormRegistroTeste* form = Ativo();
    form->campo->setText(QStringLiteral("Troca do óleo na ofisina"));
    form->campo->setFocus();
    QApplication::processEvents();
    janela->AtualizaBotoes(form, SitVendo);
    QString palavra;
    QStringList sugestoes;
    bool principalDesabilitada = false;
    // The spelling dialog is modal, so the checks are queued on a zero timer. They run inside the
    // dialog's event loop once trigger opens it: they record the word, the suggestions and whether
    // the main window was disabled, then pick oficina and press replace and then close.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmOrtografia*>(QApplication::activeModalWidget());
        if (!d) return;
        principalDesabilitada = !janela->isEnabled();
        palavra = d->PalavraAtual();
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstSugestoes"));
        for (int i = 0; i < lista->count(); ++i) sugestoes << lista->item(i)->text();
        const int i = int(sugestoes.indexOf(QStringLiteral("oficina")));
        if (i >= 0) lista->setCurrentRow(i);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("botSubstitui")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("botFecha")), Qt::LeftButton);
    });
    // Returns once the dialog closes; the main window is enabled again and the field holds the
    // replaced word.
    janela->Acao(CmdOrtog)->trigger();
    EXPECT_EQ(palavra, QStringLiteral("ofisina"));
    EXPECT_TRUE(sugestoes.contains(QStringLiteral("oficina"))) << sugestoes.join(u',').toStdString();
    EXPECT_TRUE(principalDesabilitada);
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_EQ(form->campo->text(), QStringLiteral("Troca do óleo na oficina"));
}

TEST_F(Ortografia_, QuebrasDeLinhaFicamEPalavraIgnoradaNaoVolta) {
    Ortografia dicionario;
    QPlainTextEdit texto;
    texto.setPlainText(QStringLiteral("ofisina\nofisina boa\n"));
    // Built directly on the text, without the main window; the first unknown word becomes the
    // current one.
    frmOrtografia d(texto.toPlainText(), dicionario);
    EXPECT_EQ(d.PalavraAtual(), QStringLiteral("ofisina"));
    d.Ignora();
    EXPECT_EQ(d.PalavraAtual(), QString()) << "ignoring covers every occurrence";
    EXPECT_EQ(d.Texto(), QStringLiteral("ofisina\nofisina boa\n"));
}

TEST_F(Ortografia_, SemDicionarioMensagem155ETextoIgual) {
    // A dictionary path that does not exist in the temporary folder.
    Ortografia::DicionarioPadrao() = casa.Arquivo(QStringLiteral("nao_existe"));
    Registra("frmClientes");
    janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
    FormRegistroTeste* form = Ativo();
    form->campo->setText(QStringLiteral("ofisina"));
    form->campo->setFocus();
    janela->CorrigeOrtografia();
    // Exactly one box is recorded, written as 48 followed by resource string 155.
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(155)});
    EXPECT_EQ(form->campo->text(), QStringLiteral("ofisina"));
    EXPECT_TRUE(janela->isEnabled());
}

} // namespace
