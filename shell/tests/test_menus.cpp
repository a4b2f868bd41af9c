// The built menu tree against the menu tables: caption, tag "id|level", shortcut and
// separators, in order; and the two pop-up menus.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "GBotao.h"
#include "BarraFerramentas.h"
#include "PrincipalTeste.h"
#include "cTooltips.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// One line per entry: the level as leading blanks, caption, tag and shortcut.
void Descreve(const QList<QAction*>& acoes, int nivel, QStringList& linhas) {
    for (QAction* a : acoes) {
        // Two blanks per level below the first: level 1 gets none and level 3 gets four, as in "
        // Configura base de dados" of kArvore.
        const QString recuo(2 * (nivel - 1), u' ');
        if (a->isSeparator()) {
            // A separator is written as the indent plus "-", with no caption, tag or shortcut, so
            // "  -" in the table is a separator inside a top-level menu.
            linhas << recuo + u'-';
            continue;
        }
        // An action without a Tag property or shortcut gives empty text there, so such lines end
        // in "|"; PortableText writes shortcuts as "Ctrl+S" or "F5".
        linhas << recuo + a->text() + u'|' + a->property("Tag").toString() + u'|' +
                      a->shortcut().toString(QKeySequence::PortableText);
        // The submenu is described right after its own entry, so children follow their parent in
        // the same depth-first order as kArvore.
        if (a->menu()) Descreve(a->menu()->actions(), nivel + 1, linhas);
    }
}

// Expected lines in menu order: indent, caption with its "&" mnemonic, the tag as "id|level", then
// the shortcut. The level in each tag equals the indent depth, e.g. "    Abrir Gerador|647|3|" is
// two levels under "&Relatorios".
const char* const kArvore[] = {
    "&Cadastros|304|1|",
    "  Ordem de Serviço|309|2|",
    "  &Nota de entrada|608|2|",
    "  &Orçamento|615|2|",
    "  -",
    "  &Clientes|306|2|",
    "  &Fornecedores|582|2|",
    "  -",
    "  &Peças ou serviços|308|2|",
    "  &Entradas avulsas|633|2|",
    "  &Saidas avulsas|634|2|",
    "  -",
    "  &Marca do veiculo|603|2|",
    "  &Modelo|624|2|",
    "  &Grupo|602|2|",
    "  &Subgrupo|626|2|",
    "  &Cores|605|2|",
    "  &Formas de pagamento|601|2|",
    "  -",
    "  &Parâmetros|305|2|",
    "&Financeiro|579|1|",
    "  &Contas a receber|580|2|",
    "  Baixa contas a receber|604|2|",
    "  -",
    "  &Contas a pagar|584|2|",
    "  Baixa contas a pagar|585|2|",
    "&Relatorios|312|1|",
    "  &Gerador de Relatórios|644|2|",
    "    Configura base de dados|645|3|",
    "    Cadastrar Módulos|646|3|",
    "    Abrir Gerador|647|3|",
    "    Configura Módulos|648|3|",
    "  &Ordem de Serviços|606|2|",
    "    &Ordem de serviço|573|3|",
    "    Ordem de serviço (2 vias)|639|3|",
    "    OS realizadas por período|607|3|",
    "    Movimento de vendas|622|3|",
    "    Movimento de vendas p/grupo|623|3|",
    "  Contas a &Receber|588|2|",
    "    A Receber - &Vencimeto|590|3|",
    "    A Receber - &Emissão|591|3|",
    "    A Receber - Cliente|593|3|",
    "    Dados completos da C.R.|594|3|",
    "    &Recebidas|592|3|",
    "  Contas a &Pagar|589|2|",
    "    A pagar - &Vencimento|596|3|",
    "    A pagar - &Fornecedor|597|3|",
    "    &Pagas|598|3|",
    "    &Atrasadas|599|3|",
    "  &Entradas|613|2|",
    "    &Entradas por período|614|3|",
    "  &Orçamentos|617|2|",
    "    &Orçamento|618|3|",
    "  &Produtos|628|2|",
    "    &Tabela de preço por Grupo|629|3|",
    "&Arquivo|263|1|",
    "  Atualiza movimento do estoque|636|2|",
    "  &Atualiza totais das OS|651|2|",
    "  &Pano de fundo|574|2|",
    "    &Textura padrão|575|3|",
    "    &Personalizar textura|576|3|",
    "    &Marca d'agua padrão|577|3|",
    "    &Personalizar marca d'agua|578|3|",
    "  C&onstrução de consultas|264|2|",
    "  &Reparação|265|2|",
    "  &Informações sobre o BD|266|2|",
    "  &Configuração impressora|267|2|",
    "  &Manutenção de senhas|268|2|",
    "  -",
    "  &Configurações de backup|650|2|",
    "  -",
    "  &Finalizar|270|2|",
    "&Editar|271|1|",
    "  &Gravar|272|2|Ctrl+S",
    "  &Cancelar|273|2|Ctrl+A",
    "  &Incluir|274|2|Ctrl+I",
    "  &Excluir|275|2|Ctrl+E",
    "  -",
    "  Apagar co&luna|277|2|Ctrl+L",
    "  &Procurar|278|2|Ctrl+P",
    "  &Filtrar|279|2|Ctrl+F",
    "  G&rafar|281|2|Ctrl+G",
    "  I&mprimir|282|2|",
    "  Co&nfigurar|283|2|",
    "  &Ortografia|284|2|",
    "  &Repetir campos|285|2|F3",
    "  -",
    "  Primeir&o|287|2|F5",
    "  &Anterior|288|2|F6",
    "  &Seguinte|289|2|F7",
    "  &Ultimo|290|2|F8",
    "E&xibir|291|1|",
    "  &Barra de ferramentas|292|2|",
    "  &Ajuda ativa|293|2|",
    "  Em &grade|294|2|F9",
    "&Janela|295|1|",
    "  &Cascata|296|2|",
    "  Lado a lado &vertical|297|2|",
    "  Lado a lado &horizontal|298|2|",
    "  &Organizar ícones|299|2|",
    "A&juda|300|1|",
    "  &Conteúdo|301|2|F1",
    "  -",
    "  Sobre&...|569|2|",
};

TEST_F(Principal, ArvoreDeMenusComoAsTabelas) {
    QStringList linhas;
    // Starts at level 1 with the menu bar's own actions, so top-level menus carry no indent.
    Descreve(janela->menuBar()->actions(), 1, linhas);
    QStringList esperado;
    // Read as UTF-8 so the accented captions match the texts of the actions.
    for (const char* l : kArvore) esperado << QString::fromUtf8(l);
    // Both lists are joined into one text, so any extra, missing or reordered line fails the check
    // and both whole trees are printed.
    EXPECT_EQ(linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

TEST_F(Principal, MenusSuspensosSemTags) {
    QStringList grades, operadores;
    // Unlike the menu-bar entries, each action of the grid pop-up must have an empty Tag.
    for (QAction* a : janela->MenuPropGrades()->actions()) {
        grades << a->text();
        EXPECT_TRUE(a->property("Tag").toString().isEmpty());
    }
    for (QAction* a : janela->MenuOperadores()->actions()) operadores << a->text();
    // Captions are checked in exact order, mnemonics included.
    EXPECT_EQ(grades, (QStringList{"&Apagar colunas", "&Filtrar", "&Grafar", "&Imprimir", "&Procurar", "&Remontar a grade"}));
    EXPECT_EQ(operadores, (QStringList{"Like", "=", "<>", "Vazio", "<", "<=", ">", ">=", "Entre"}));
}

TEST_F(Principal, BotoesComDicasEFigurasNaOrdemDoPainel) {
    // Names in the order the panel holds the buttons; index c must name Botao(c).
    const char* nomes[] = {"botSalva",   "botCancela", "botInclui",   "botExclui",  "botProcura",  "botFiltra",
                           "botBrowse",  "botGrafa",   "botImprime",  "botConfGraf", "botOrtog",   "botRepeticao",
                           "botPaltera", "botPrimeiro", "botAnterior", "botSeguinte", "botUltimo", "botConsulta",
                           "botRepara",  "botInfo",    "botFim"};
    // Starts below zero so a first button at x = 0 still passes the strict comparison.
    int xAnterior = -1;
    // The loop reads nomes[c], so kBotoesBarra must not exceed its 21 entries.
    for (int c = 0; c < kBotoesBarra; ++c) {
        GBotao* b = janela->Barra()->Botao(c);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(nomes[c]));
        EXPECT_FALSE(b->Picture().isNull()) << nomes[c];
        EXPECT_EQ(janela->Barra()->Dicas()->TextoDica(b).isEmpty(), false) << nomes[c];
        // Strictly increasing x means the buttons sit left to right in index order, with no two at
        // the same position.
        EXPECT_GT(b->x(), xAnterior) << nomes[c];
        xAnterior = b->x();
    }
    // Only the disabled pictures differ here: CmdPaltera's button has none while CmdSalva's has
    // one.
    EXPECT_TRUE(janela->Barra()->Botao(CmdPaltera)->PictureDisabled().isNull());
    EXPECT_FALSE(janela->Barra()->Botao(CmdSalva)->PictureDisabled().isNull());
}

} // namespace
