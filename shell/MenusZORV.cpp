/*
 * Holds the main window's menu tree as a flat table of rows in display order, each with a level,
 * and turns it into Qt menus. Small builders fill the fields each row kind needs and leave the
 * rest empty. Monta assembles the table, and TabelaMenus keeps it in a static. ConstroiMenus walks
 * the rows and tracks the open menu per level, so a row's parent is the menu opened last at the
 * level above it. The grid and operator pop-ups are built separately and carry no tags.
 */
#include "MenusZORV.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zorv {

namespace {

using A = AcaoMenu;

// Top-level rows have level 1 and no action; a command index of -1 marks every row that is not
// AcaoMenu::Comando.
ItemMenu Topo(const char* nome, const char* caption, int id) { return {1, nome, caption, id, "", A::Nenhuma, "", -1, {}}; }
ItemMenu Sub(int nivel, const char* nome, const char* caption, int id) {
    return {nivel, nome, caption, id, "", A::Nenhuma, "", -1, {}};
}
// Separator rows get tag id 0, so Tag() gives them an empty tag.
ItemMenu Sep(int nivel, const char* nome) { return {nivel, nome, "-", 0, "", A::Nenhuma, "", -1, {}}; }
ItemMenu Form(int nivel, const char* nome, const char* caption, int id, A acao, const char* form) {
    return {nivel, nome, caption, id, "", acao, form, -1, {}};
}
// Command rows always sit at level 2 and share the toolbar command's action, chosen by index c.
// Only these rows set comando.
ItemMenu Cmd(const char* nome, const char* caption, int id, Comando c, const char* atalho = "") {
    return {2, nome, caption, id, atalho, A::Comando, "", c, {}};
}
// General builder for rows carrying arguments; alvo names the routine for Rotina rows and stays
// empty otherwise.
ItemMenu Faz(int nivel, const char* nome, const char* caption, int id, A acao, QVariantList args = {},
             const char* alvo = "", const char* atalho = "") {
    return {nivel, nome, caption, id, atalho, acao, alvo, -1, std::move(args)};
}

// Order is meaning here: a sub-menu's children must directly follow it, one level deeper, because
// ConstroiMenus opens a sub-menu only from that adjacency. The nome strings become object names
// and the keys of ConstroiMenus' result, so a repeated name would replace the earlier action in
// the returned hash.
std::vector<ItemMenu> Monta() {
    // Pipe-delimited list with leading and trailing pipes, passed as the first argument of the
    // TR_CadastraModulos routine.
    const QString modulos =
        QStringLiteral("|Clientes|Fornecedores|Contas a receber|Contas a pagar|Produtos|Ordem de serviço|Compras|"
                       "Orçamentos|Outros|");
    // The report generator keeps the meaning of this number to itself.
    constexpr qint32 kChaveGerador = 5439;
    // Pano de fundo rows pass (tipo, qual) as FundoPrincipal::DefinePanoFundo takes them: -1
    // standard or 0 chosen, then 0 texture or 1 watermark. Janela rows pass arrangement codes out
    // of caption order: Cascata 0, horizontal 1, vertical 2, Organizar 3.
    return {
        Topo("Menu_304(0)", "&Cadastros", 304),
        Form(2, "Menu_309(0)", "Ordem de Serviço", 309, A::Registro, "frmOrd_serv"),
        Form(2, "Menu_309(1)", "&Nota de entrada", 608, A::Registro, "frmFrm00608"),
        Form(2, "Menu_309(2)", "&Orçamento", 615, A::Registro, "frmFrm00615"),
        Sep(2, "Menu_309(3)"),
        Form(2, "Menu_309(4)", "&Clientes", 306, A::Registro, "frmClientes"),
        Form(2, "Menu_309(5)", "&Fornecedores", 582, A::Registro, "frmForneced"),
        Sep(2, "Menu_309(6)"),
        Form(2, "Menu_309(7)", "&Peças ou serviços", 308, A::Registro, "frmPecaserv"),
        Form(2, "Menu_309(8)", "&Entradas avulsas", 633, A::Registro, "frmFrm00633"),
        Form(2, "Menu_309(9)", "&Saidas avulsas", 634, A::Registro, "frmFrm00634"),
        Sep(2, "Menu_309(10)"),
        Form(2, "Menu_309(11)", "&Marca do veiculo", 603, A::Registro, "frmFrm00603"),
        Form(2, "Menu_309(12)", "&Modelo", 624, A::Registro, "frmFrm00624"),
        Form(2, "Menu_309(13)", "&Grupo", 602, A::Registro, "frmFrm00602"),
        Form(2, "Menu_309(14)", "&Subgrupo", 626, A::Registro, "frmFrm00626"),
        Form(2, "Menu_309(15)", "&Cores", 605, A::Registro, "frmFrm00605"),
        Form(2, "Menu_309(16)", "&Formas de pagamento", 601, A::Registro, "frmFormapg"),
        Sep(2, "Menu_309(17)"),
        Form(2, "Menu_309(18)", "&Parâmetros", 305, A::Registro, "frmParametr"),

        Topo("Menu_304(1)", "&Financeiro", 579),
        Form(2, "Menu_580(0)", "&Contas a receber", 580, A::Registro, "frmContasrc"),
        Form(2, "Menu_580(1)", "Baixa contas a receber", 604, A::Registro, "frmFrm00604"),
        Sep(2, "Menu_580(2)"),
        Form(2, "Menu_580(3)", "&Contas a pagar", 584, A::Registro, "frmContaspg"),
        Form(2, "Menu_580(4)", "Baixa contas a pagar", 585, A::Registro, "frmBaixapg"),

        Topo("Menu_304(2)", "&Relatorios", 312),
        Sub(2, "Menu_644(0)", "&Gerador de Relatórios", 644),
        Faz(3, "Menu_645(0)", "Configura base de dados", 645, A::Rotina, {QStringLiteral(" "), 1, QString()},
            "TR_ConfiguraBaseDados"),
        Faz(3, "Menu_645(1)", "Cadastrar Módulos", 646, A::Rotina, {modulos, 1, QString()}, "TR_CadastraModulos"),
        Faz(3, "Menu_645(2)", "Abrir Gerador", 647, A::Rotina, {QString::fromLatin1(kArgGrupo), QString(), QString(), kChaveGerador},
            "TR_AbreGerador"),
        Faz(3, "Menu_645(3)", "Configura Módulos", 648, A::Rotina, {QString::fromLatin1(kArgGrupo), QString(), QString()},
            "TR_ConfiguraModulos"),
        Sub(2, "Menu_644(1)", "&Ordem de Serviços", 606),
        Form(3, "Menu_573(0)", "&Ordem de serviço", 573, A::Relatorio, "frmRel00313"),
        Form(3, "Menu_573(1)", "Ordem de serviço (2 vias)", 639, A::Relatorio, "frmRel00639"),
        Form(3, "Menu_573(2)", "OS realizadas por período", 607, A::Relatorio, "frmRel00607"),
        Form(3, "Menu_573(3)", "Movimento de vendas", 622, A::Relatorio, "frmRel00622"),
        Form(3, "Menu_573(4)", "Movimento de vendas p/grupo", 623, A::Relatorio, "frmRel00623"),
        Sub(2, "Menu_644(2)", "Contas a &Receber", 588),
        Form(3, "Menu_590(0)", "A Receber - &Vencimeto", 590, A::Relatorio, "frmRelcr1"),
        Form(3, "Menu_590(1)", "A Receber - &Emissão", 591, A::Relatorio, "frmRelcr2"),
        Form(3, "Menu_590(2)", "A Receber - Cliente", 593, A::Relatorio, "frmRelcr3"),
        Form(3, "Menu_590(3)", "Dados completos da C.R.", 594, A::Relatorio, "frmRelcr4"),
        Form(3, "Menu_590(4)", "&Recebidas", 592, A::Relatorio, "frmRelcr5"),
        Sub(2, "Menu_644(3)", "Contas a &Pagar", 589),
        Form(3, "Menu_596(0)", "A pagar - &Vencimento", 596, A::Relatorio, "frmRelcp1"),
        Form(3, "Menu_596(1)", "A pagar - &Fornecedor", 597, A::Relatorio, "frmRelcp2"),
        Form(3, "Menu_596(2)", "&Pagas", 598, A::Relatorio, "frmRelcp3"),
        Form(3, "Menu_596(3)", "&Atrasadas", 599, A::Relatorio, "frmRelcp4"),
        Sub(2, "Menu_644(4)", "&Entradas", 613),
        Form(3, "Menu_614(0)", "&Entradas por período", 614, A::Relatorio, "frmRel00614"),
        Sub(2, "Menu_644(5)", "&Orçamentos", 617),
        Form(3, "Menu_618(0)", "&Orçamento", 618, A::Relatorio, "frmRel00618"),
        Sub(2, "Menu_644(6)", "&Produtos", 628),
        Form(3, "Menu_629(0)", "&Tabela de preço por Grupo", 629, A::Relatorio, "frmRel00629"),

        Topo("Menu_304(3)", "&Arquivo", 263),
        Form(2, "Menu_Frm00636", "Atualiza movimento do estoque", 636, A::Tarefa, "frmFrm00636"),
        Form(2, "Menu_Frm00651", "&Atualiza totais das OS", 651, A::Tarefa, "frmFrm00651"),
        Sub(2, "Menu_N1", "&Pano de fundo", 574),
        Faz(3, "Menu_PanoPad", "&Textura padrão", 575, A::PanoFundo, {-1, 0}),
        Faz(3, "Menu_PanoPer", "&Personalizar textura", 576, A::PanoFundo, {0, 0}),
        Faz(3, "Menu_MarcPad", "&Marca d'agua padrão", 577, A::PanoFundo, {-1, 1}),
        Faz(3, "Menu_MarcPer", "&Personalizar marca d'agua", 578, A::PanoFundo, {0, 1}),
        Cmd("Menu_Consulta", "C&onstrução de consultas", 264, CmdConsulta),
        Cmd("Menu_Repara", "&Reparação", 265, CmdRepara),
        Cmd("Menu_Info", "&Informações sobre o BD", 266, CmdInfo),
        Faz(2, "Menu_ConfImp", "&Configuração impressora", 267, A::ConfImpressora),
        Form(2, "Menu_Senhas", "&Manutenção de senhas", 268, A::Modal, "frmSenhas"),
        Sep(2, "Menu_N2"),
        Form(2, "Menu_ConfBack", "&Configurações de backup", 650, A::Ferramenta, "frmConfBak"),
        Sep(2, "Menu_N3"),
        Cmd("Menu_Fim", "&Finalizar", 270, CmdFim),

        Topo("Menu_304(4)", "&Editar", 271),
        Cmd("Menu_Salva", "&Gravar", 272, CmdSalva, "Ctrl+S"),
        Cmd("Menu_Cancela", "&Cancelar", 273, CmdCancela, "Ctrl+A"),
        Cmd("Menu_Inclui", "&Incluir", 274, CmdInclui, "Ctrl+I"),
        Cmd("Menu_Exclui", "&Excluir", 275, CmdExclui, "Ctrl+E"),
        Sep(2, "Menu_N4"),
        Cmd("Menu_ApagaCol", "Apagar co&luna", 277, CmdApagaCol, "Ctrl+L"),
        Cmd("Menu_Procura", "&Procurar", 278, CmdProcura, "Ctrl+P"),
        Cmd("Menu_Filtra", "&Filtrar", 279, CmdFiltra, "Ctrl+F"),
        Cmd("Menu_Grafa", "G&rafar", 281, CmdGrafa, "Ctrl+G"),
        Cmd("Menu_Imprime", "I&mprimir", 282, CmdImprime),
        Cmd("Menu_ConfGraf", "Co&nfigurar", 283, CmdConfGraf),
        Cmd("Menu_Ortog", "&Ortografia", 284, CmdOrtog),
        Cmd("Menu_Repeticao", "&Repetir campos", 285, CmdRepeticao, "F3"),
        Sep(2, "Menu_N5"),
        Cmd("Menu_Primeiro", "Primeir&o", 287, CmdPrimeiro, "F5"),
        Cmd("Menu_Anterior", "&Anterior", 288, CmdAnterior, "F6"),
        Cmd("Menu_Seguinte", "&Seguinte", 289, CmdSeguinte, "F7"),
        Cmd("Menu_Ultimo", "&Ultimo", 290, CmdUltimo, "F8"),

        Topo("Menu_304(5)", "E&xibir", 291),
        Faz(2, "Menu_Barra", "&Barra de ferramentas", 292, A::Barra),
        Faz(2, "Menu_Ajuda", "&Ajuda ativa", 293, A::Ajuda),
        Cmd("Menu_Browse", "Em &grade", 294, CmdBrowse, "F9"),

        Topo("Menu_304(6)", "&Janela", 295),
        Faz(2, "Menu_Cascata", "&Cascata", 296, A::Arranjo, {0}),
        Faz(2, "Menu_Vert", "Lado a lado &vertical", 297, A::Arranjo, {2}),
        Faz(2, "Menu_Horiz", "Lado a lado &horizontal", 298, A::Arranjo, {1}),
        Faz(2, "Menu_Organiza", "&Organizar ícones", 299, A::Arranjo, {3}),

        Topo("Menu_304(7)", "A&juda", 300),
        Faz(2, "Menu_Conteudo", "&Conteúdo", 301, A::Rotina, {}, "ArquivoAjuda", "F1"),
        Sep(2, "Menu_N6"),
        Form(2, "Menu_Sobre", "Sobre&...", 569, A::Modal, "frmSobre"),
    };
}

} // namespace

// Example: id 309 at level 2 gives "309|2", while tagId 0, as on separators, gives an empty
// string.
QString ItemMenu::Tag() const {
    return tagId ? QString::number(tagId) + QLatin1Char('|') + QString::number(nivel) : QString();
}

const std::vector<ItemMenu>& TabelaMenus() {
    // Built on the first call; later calls return the same vector. The trigger lambdas in
    // ConstroiMenus keep references to its rows, so it must outlive the menus.
    static const std::vector<ItemMenu> tabela = Monta();
    return tabela;
}

const QStringList& OperadoresMenu() {
    // CriaMenuOperadores names each entry by its index here, so Menu_Operador(0) is Like and
    // Menu_Operador(8) is Entre; changing this order renames them.
    static const QStringList ops{QStringLiteral("Like"), QStringLiteral("="),  QStringLiteral("<>"),
                                 QStringLiteral("Vazio"), QStringLiteral("<"), QStringLiteral("<="),
                                 QStringLiteral(">"),     QStringLiteral(">="), QStringLiteral("Entre")};
    return ops;
}

QHash<QString, QAction*> ConstroiMenus(QMenuBar* barra, const PorComando<QAction*>& comandos,
                                       const std::function<void(const ItemMenu&)>& aciona) {
    QHash<QString, QAction*> acoes;
    const auto& tabela = TabelaMenus();
    // menus[n] is the menu holding level n+1 rows: a level-1 row sets menus[1], and a level-2
    // sub-menu sets menus[2]. Levels must stay between 1 and 3 to index this array.
    QMenu* menus[4] = {nullptr, nullptr, nullptr, nullptr}; // by level of the entries they hold
    for (size_t i = 0; i < tabela.size(); ++i) {
        const ItemMenu& item = tabela[i];
        const QString caption = QString::fromUtf8(item.caption);
        const QString nome = QString::fromLatin1(item.nome);
        // Level-1 rows hang on the bar, and deeper rows hang on the last menu opened one level up.
        QWidget* pai = item.nivel == 1 ? static_cast<QWidget*>(barra) : menus[item.nivel - 1];
        // Level-1 rows always open a menu. A deeper row opens a sub-menu only when the next row is
        // deeper, the row has no action and it is not a separator. For example, "&Gerador de
        // Relatórios" at level 2, followed by level-3 rows, opens one; a level-2 Form row followed
        // by another level-2 row does not.
        const bool abreSub = item.nivel == 1 || (i + 1 < tabela.size() && tabela[i + 1].nivel > item.nivel &&
                                                   item.acao == AcaoMenu::Nenhuma && caption != QLatin1String("-"));
        QAction* acao = nullptr;
        if (abreSub) {
            auto* menu = new QMenu(caption, pai);
            menu->setObjectName(nome + QStringLiteral("_menu"));
            if (item.nivel == 1) barra->addMenu(menu);
            else menus[item.nivel - 1]->addMenu(menu);
            // Later rows one level deeper attach here until another sub-menu at this level
            // replaces it.
            menus[item.nivel] = menu;
            acao = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            acao = menus[item.nivel - 1]->addSeparator();
        } else {
            // Command rows reuse the caller's action, so its text becomes the menu caption and no
            // trigger is connected here. Every other row gets a fresh action owned by its parent
            // menu.
            acao = item.acao == AcaoMenu::Comando ? comandos[item.comando] : new QAction(caption, pai);
            acao->setText(caption);
            menus[item.nivel - 1]->addAction(acao);
            if (item.acao != AcaoMenu::Comando)
                QObject::connect(acao, &QAction::triggered, acao, [aciona, &item] { aciona(item); });
        }
        // Sub-menu actions and separators get a name and a tag too, so every row's action appears
        // in the result under its nome.
        acao->setObjectName(nome);
        acao->setProperty("Tag", item.Tag());
        // atalho is never null, because the builders default it to an empty string, so the first
        // byte tells whether a shortcut is set.
        if (*item.atalho) {
            acao->setShortcut(QKeySequence(QString::fromLatin1(item.atalho)));
            // The main window's key filter fires these, ahead of the fields' own keys.
            acao->setShortcutContext(Qt::WidgetShortcut);
        }
        acoes.insert(nome, acao);
    }
    return acoes;
}

QMenu* CriaMenuPropGrades(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("PropGrades"), parent);
    menu->setObjectName(QStringLiteral("Menu_PropGrade"));
    // Entry order must match EntradaPropGrade in ModoGrade.cpp, which enables these entries by
    // position.
    for (const char* c : {"&Apagar colunas", "&Filtrar", "&Grafar", "&Imprimir", "&Procurar", "&Remontar a grade"})
        menu->addAction(QString::fromUtf8(c));
    return menu;
}

QMenu* CriaMenuOperadores(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("MOper"), parent);
    menu->setObjectName(QStringLiteral("M_Oper"));
    // Each entry is named by its index in OperadoresMenu, e.g. Menu_Operador(1) for "=".
    for (int i = 0; i < OperadoresMenu().size(); ++i)
        menu->addAction(OperadoresMenu()[i])->setObjectName(QStringLiteral("Menu_Operador(%1)").arg(i));
    return menu;
}

} // namespace zorv
