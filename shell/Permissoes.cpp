/*
 * Answers the logged group's rights over tables and menu entries from the rows of PW~Tabelas, and
 * applies them to the main window and the browse window. Permissao and PermissaoMenu read one row
 * at each call. AplicaPermissoesMenu reads the group's rows once, walks every tagged action, then
 * hides emptied sub-menus and the entries of hidden menus in two passes ordered by menu depth.
 * TabelaRecusada ties a window to the tables it needs, for both the menus and
 * FechaJanelasRecusadas. ConverteSenhasAntigas rewrites three user tables under one transaction
 * guard.
 */
#include "Permissoes.h"

#include "ConexaoAplicacao.h"

#include <QAction>
#include <QHash>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QWidget>
#include <algorithm>

#include "Base64.h"
#include "Embaralha.h"
#include "GAreaMDI.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "SenhasUsuario.h"
#include "Sessao.h"
#include "frmBrowseDireitos.h"
#include "mdiZORV.h"

namespace zorv {
namespace {

// A character of a rights text as a number: 0 when it is missing.
int Digito(const QString& direitos, int posicao) {
    // Positions are 1-based: position 1 reads the first character; 0, a negative one or one past
    // the end reads as 0.
    if (posicao < 1 || posicao > direitos.size()) return 0;
    return int(Val(direitos.mid(posicao - 1, 1)));
}

GDataBase& BancoAberto() {
    GDataBase* b = BancoAplicacao();
    // The overloads taking no database throw this error 3704 when none is open;
    // AplicaPermissoesMenu and DireitosLogin catch it.
    if (!b) throw GErro(3704, QStringLiteral("Permissao"), QStringLiteral("O banco de dados não está aberto."));
    return *b;
}

// A Tag "12|1" gives "12"; a Tag without "|" is returned whole.
QString IdDaTag(const QString& tag) { return tag.section(QLatin1Char('|'), 0, 0); }

// The tables the program's windows read or write, by window name, for those whose registration
// states none: each needs the right to view them.
const QHash<QString, QStringList>& TabelasDasJanelas() {
    static const QHash<QString, QStringList> t = [] {
        QHash<QString, QStringList> h;
        const auto poe = [&h](std::initializer_list<const char*> janelas,
                              std::initializer_list<const char*> tabelas) {
            QStringList nomes;
            for (const char* tabela : tabelas)
                nomes << QString::fromUtf8(tabela);
            for (const char* janela : janelas)
                h.insert(QString::fromLatin1(janela), nomes);
        };
        poe({"frmOrd_serv", "frmRel00313", "frmRel00639", "frmRel00607", "frmFrm00651"},
            {"Ordem de serviço"});
        poe({"frmFrm00608", "frmRel00614"}, {"Nota de entrada"});
        poe({"frmFrm00615", "frmRel00618", "frmFrm00638"}, {"Orçamento"});
        poe({"frmClientes"}, {"Clientes"});
        poe({"frmForneced"}, {"Fornecedores"});
        poe({"frmPecaserv", "frmRel00629"}, {"Peças ou serviços"});
        poe({"frmFrm00636"}, {"Peças ou serviços", "Movimentação do estoque"});
        poe({"frmFrm00633"}, {"Entradas avulsas"});
        poe({"frmFrm00634"}, {"Saídas avulsas"});
        poe({"frmFrm00603"}, {"Marca do veiculo"});
        poe({"frmFrm00624"}, {"Modelo"});
        poe({"frmFrm00602"}, {"Grupo"});
        poe({"frmFrm00626"}, {"Subgrupo"});
        poe({"frmFrm00605"}, {"Cor"});
        poe({"frmFormapg"}, {"Formas de pagamento"});
        poe({"frmParametr"}, {"Parâmetros"});
        poe({"frmContasrc", "frmRelcr1", "frmRelcr2", "frmRelcr3", "frmRelcr4"}, {"Contas a receber"});
        poe({"frmFrm00604"}, {"Contas a receber", "Dados da baixa cr"});
        poe({"frmRelcr5"}, {"Dados da baixa cr"});
        poe({"frmContaspg", "frmRelcp1", "frmRelcp2", "frmRelcp3", "frmRelcp4"}, {"Contas a pagar"});
        poe({"frmRel00622", "frmRel00623"}, {"Itens da os"});
        return h;
    }();
    return t;
}

// The window each menu entry brings up, by the entry's name.
const QHash<QString, QString>& JanelasDosMenus() {
    static const QHash<QString, QString> j = [] {
        QHash<QString, QString> h;
        // Only entries of these five actions are mapped; any other entry has no window, and
        // AplicaPermissoesMenu checks no table for it.
        for (const ItemMenu& item : TabelaMenus())
            if (item.acao == AcaoMenu::Registro || item.acao == AcaoMenu::Relatorio ||
                item.acao == AcaoMenu::Ferramenta || item.acao == AcaoMenu::Modal ||
                item.acao == AcaoMenu::Tarefa)
                h.insert(QString::fromLatin1(item.nome), QString::fromLatin1(item.alvo));
        return h;
    }();
    return j;
}

// How many menus hold the menu.
int Profundidade(const QMenu* m) {
    int n = 0;
    for (QObject* o = m->parent(); o; o = o->parent())
        n += qobject_cast<QMenu*>(o) != nullptr;
    return n;
}

// A sub-menu left with no entry to show is hidden itself, the deepest first.
void EscondeMenusVazios(QWidget* principal) {
    QList<QMenu*> menus = principal->findChildren<QMenu*>();
    // Deepest first, so an inner menu hidden here already counts as an invisible entry when its
    // parent is checked: a parent whose only entries were such menus is hidden too.
    std::sort(menus.begin(), menus.end(),
              [](const QMenu* a, const QMenu* b) { return Profundidade(a) > Profundidade(b); });
    for (QMenu* m : menus) {
        if (m->menuAction()->property("Tag").toString().isEmpty()) continue;
        const QList<QAction*> entradas = m->actions();
        if (std::none_of(entradas.begin(), entradas.end(),
                         [](QAction* a) { return a->isVisible() && !a->isSeparator(); }))
            m->menuAction()->setVisible(false);
    }
}

// The entries of a menu the rights hide are hidden with it, the outermost menus first: a hidden
// action is a disabled one, so neither its shortcut nor the toolbar button that shares it fires
// an entry the group cannot see. Every tagged entry is decided again at the next login.
void EscondeEntradasDeMenusOcultos(QWidget* principal) {
    QList<QMenu*> menus = principal->findChildren<QMenu*>();
    // Outermost first: hiding the tagged entries of a hidden menu includes the tagged actions of
    // its sub-menus, so such a sub-menu is found hidden when its turn comes and its entries
    // follow.
    std::sort(menus.begin(), menus.end(),
              [](const QMenu* a, const QMenu* b) { return Profundidade(a) < Profundidade(b); });
    for (QMenu* m : menus) {
        if (m->menuAction()->isVisible()) continue;
        const QList<QAction*> entradas = m->actions();
        // Only entries whose id is above 0 are touched, the same ones AplicaPermissoesMenu
        // decides; other entries keep their state.
        for (QAction* a : entradas)
            if (Val(IdDaTag(a->property("Tag").toString())) > 0) a->setVisible(false);
    }
}

// The browse window's rights: those of the logged group; a failed question refuses.
class DireitosLogin : public frmBrowseDireitos {
public:
    bool Permissao(const QString& tabela, int posicao) const override {
        try {
            return zorv::Permissao(tabela, qint16(posicao)) != 0;
        } catch (const GErro&) {
            return false;
        }
    }
};

const DireitosLogin kDireitosLogin;

QString Convertido(const QVariant& v) {
    if (v.isNull()) return QString();
    const QString texto = v.toString();
    // An empty text or one already Base64 is kept as it is; any other is scrambled with
    // EmbaralhaSenha, then encoded.
    if (texto.isEmpty() || Base64().IsBase64(texto)) return texto;
    return CodificaTexto(EmbaralhaSenha(texto));
}

} // namespace

QList<TabelaDaJanela> TabelasDaJanela(const QString& janela) {
    QList<TabelaDaJanela> tabelas = RegistroForms::Instancia().Tabelas(janela);
    // The program's list grants only the view right on each table, and applies just when the
    // registration gives the window no table.
    if (tabelas.isEmpty())
        for (const QString& t : TabelasDasJanelas().value(janela))
            tabelas.append({t, DireitoVer});
    return tabelas;
}

std::optional<QString> DireitosArmazenados(GDataBase& banco, const QString& projeto, const QString& grupo,
                                           const QString& nome) {
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT [PW~Permissoes] FROM [PW~Tabelas] WHERE [PW~Projeto] = ? AND "
                                               "[PW~Grupo] = ? AND [PW~Nome] = ?"),
                                {projeto, CodificaTexto(grupo), CodificaTexto(nome)});
    if (!q.next()) return std::nullopt;
    return DecodificaTexto(q.value(0).toString());
}

void GravaDireitos(GDataBase& banco, const QString& projeto, const QString& grupo, const QString& nome,
                   const QString& direitos) {
    const QVariantList chave{projeto, CodificaTexto(grupo), CodificaTexto(nome)};
    const QString filtro = QStringLiteral(" WHERE [PW~Projeto] = ? AND [PW~Grupo] = ? AND [PW~Nome] = ?");
    // All four rights granted is the state of a missing row, so it is stored as no row.
    if (direitos == QLatin1String("1111")) {
        banco.Execute(QStringLiteral("DELETE FROM [PW~Tabelas]") + filtro, chave);
        return;
    }
    qint32 afetadas = 0;
    // Update first; when it reports no row matched, afetadas stays 0 and the row is inserted with
    // the same key.
    banco.Execute(QStringLiteral("UPDATE [PW~Tabelas] SET [PW~Permissoes] = ?") + filtro,
                  QVariantList{CodificaTexto(direitos)} + chave, false, &afetadas);
    if (afetadas == 0)
        banco.Execute(QStringLiteral("INSERT INTO [PW~Tabelas] ([PW~Projeto], [PW~Grupo], [PW~Nome], "
                                     "[PW~Permissoes]) VALUES (?, ?, ?, ?)"),
                      chave + QVariantList{CodificaTexto(direitos)});
}

// The group must already be upper case to match: the resource text is upper-cased, the group is
// not.
bool GrupoSupervisor(const QString& grupo) { return grupo == CarregaResString(11166).toUpper(); }

qint16 Permissao(GDataBase& banco, const QString& grupo, const QString& tabela, qint16 posicao) {
    if (tabela.contains(QLatin1Char('~'))) return 0;
    if (GrupoSupervisor(grupo)) return -1;
    const auto r = DireitosArmazenados(banco, QStringLiteral(" "), grupo, tabela.toUpper());
    if (!r) return -1;
    // A single right: with "1011", position 2 reads '0' and answers 0; position 3 reads '1' and
    // answers -1.
    if (posicao > 0) return Digito(*r, posicao) != 0 ? -1 : 0;
    // Mask: "1011" gives 2*1 + 4*0 + 8*1 + 16*1 = 26; a negative posicao also lands here, and a
    // text shorter than four characters leaves the missing bits 0.
    return qint16(2 * Digito(*r, 1) + 4 * Digito(*r, 2) + 8 * Digito(*r, 3) + 16 * Digito(*r, 4));
}

qint16 Permissao(const QString& tabela, qint16 posicao) {
    return Permissao(BancoAberto(), sessao().g_grupo, tabela, posicao);
}

bool PermissaoMenu(GDataBase& banco, const QString& grupo, const QString& projeto, const QString& tag) {
    if (GrupoSupervisor(grupo)) return true;
    // Menu rows are keyed by the project, not " ", and by "M." with the id alone, so the Tag's
    // level part plays no part.
    const auto r = DireitosArmazenados(banco, projeto, grupo, QStringLiteral("M.") + IdDaTag(tag));
    // A missing row shows the entry; a stored first character of 0 hides it.
    return !r || Digito(*r, 1) != 0;
}

bool PermissaoMenu(const QString& tag) {
    return PermissaoMenu(BancoAberto(), sessao().g_grupo, sessao().g_projeto, tag);
}

void AplicaPermissoesMenu(QWidget* principal) {
    if (!principal) return;
    const QString grupo = sessao().g_grupo;
    const bool supervisor = GrupoSupervisor(grupo);
    // The first character of each stored rights text, by the id its name carries after "M.".
    QHash<QString, int> ocultos;
    // For the supervisor nothing is read; otherwise leu turns true only once the read ends without
    // error, and visivel needs it.
    bool leu = supervisor;
    if (!supervisor) {
        try {
            // One read of every row of the group, of any project and table rows too, instead of a
            // question per entry.
            QSqlQuery q = BancoAberto().Execute(
                QStringLiteral("SELECT [PW~Nome], [PW~Permissoes] FROM [PW~Tabelas] WHERE [PW~Grupo] = ?"),
                {CodificaTexto(grupo)});
            while (q.next()) {
                // The id is the stored name past its first two characters, the "M." of menu rows.
                const QString id = DecodificaTexto(q.value(0).toString()).mid(2);
                if (!ocultos.contains(id)) ocultos.insert(id, Digito(DecodificaTexto(q.value(1).toString()), 1));
            }
            leu = true;
        } catch (const GErro&) {
        }
    }
    const auto& janelas = JanelasDosMenus();
    for (QAction* a : principal->findChildren<QAction*>()) {
        const QString tag = a->property("Tag").toString();
        const QString id = IdDaTag(tag);
        // Actions with no positive id, untagged ones included, keep their visibility.
        if (Val(id) <= 0) continue;
        // An id with no row defaults to 1, visible.
        bool visivel = supervisor || (leu && ocultos.value(id, 1) != 0);
        // An entry whose window would reach a table the group may not is not offered.
        if (const auto j = janelas.constFind(a->objectName()); visivel && j != janelas.constEnd())
            visivel = TabelaRecusada(*j).isEmpty();
        a->setVisible(visivel);
    }
    // Emptied sub-menus are hidden before the entries of hidden menus, so that pass also sees the
    // menus hidden for being empty.
    EscondeMenusVazios(principal);
    EscondeEntradasDeMenusOcultos(principal);
}

QString TabelaRecusada(const QString& janela) {
    GDataBase* banco = BancoAplicacao();
    // Before a login no group's rights apply.
    if (!banco || sessao().g_grupo.isEmpty()) return {};
    for (const TabelaDaJanela& t : TabelasDaJanela(janela)) {
        qint16 mascara = 0;
        // Asked with posicao 0 for the whole mask, compared bit by bit against the rights the
        // window needs.
        try {
            mascara = Permissao(*banco, sessao().g_grupo, t.tabela, 0);
        } catch (const GErro&) {
            // A rights question that fails grants nothing.
        }
        // Every needed bit must be set: a mask of -1 passes any need, and 0, from a failed
        // question or a "~" table, refuses any nonzero need.
        if ((mascara & t.direitos) != t.direitos) return t.tabela;
    }
    return {};
}

void FechaJanelasRecusadas(QWidget* principal) {
    auto* p = qobject_cast<mdiZORV*>(principal);
    if (!p) return;
    const QList<QMdiSubWindow*> janelas = p->AreaMDI()->subWindowList();
    // Judged by the object name of each document window's widget, the same name TabelasDaJanela
    // looks up.
    for (QMdiSubWindow* sub : janelas)
        if (sub->widget() && !TabelaRecusada(sub->widget()->objectName()).isEmpty()) sub->close();
}

void ConverteSenhasAntigas(GDataBase& banco) {
    struct Tabela {
        const char* nome;
        QStringList convertidas;
    };
    const QString nome = QStringLiteral("PW~Nome"), grupo = QStringLiteral("PW~Grupo");
    const QList<Tabela> tabelas{{"PW~Grupos", {nome}},
                                {"PW~Usuarios", {nome, grupo, QStringLiteral("PW~Obs")}},
                                {"PW~Tabelas", {grupo, nome, QStringLiteral("PW~Permissoes")}}};
    const QString senha = QStringLiteral("PW~Senha");
    // Every delete and insert below runs under this guard, and Confirma is reached only after all
    // three tables are rewritten.
    GuardaTransacao guarda(banco);
    for (const Tabela& t : tabelas) {
        const QString tabela = QString::fromLatin1(t.nome);
        const GTable* desc = banco.Tables().Item(tabela);
        if (!desc) continue;
        // Every column of the table in catalogue order, so each read row lines up with the
        // placeholders of the insert.
        QStringList colunas, marcas;
        for (const GColumn* c : desc->Columns()) {
            colunas.append(QLatin1Char('[') + c->Name() + QLatin1Char(']'));
            marcas.append(QStringLiteral("?"));
        }
        QList<QVariantList> linhas;
        {
            // All rows are read into memory, and the query is closed by leaving this block, before
            // the table is emptied.
            QSqlQuery q = banco.Execute(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM [") + tabela + QLatin1Char(']'));
            while (q.next()) {
                QVariantList l;
                int i = 0;
                for (const GColumn* c : desc->Columns()) {
                    QVariant v = q.value(i++);
                    if (t.convertidas.contains(c->Name(), Qt::CaseInsensitive)) {
                        if (!v.isNull()) v = Convertido(v);
                    } else if (c->Name().compare(senha, Qt::CaseInsensitive) == 0) {
                        const QString s = v.toString();
                        // A password already hashed or already Base64 stays; a plain one is
                        // replaced by HashDeSenhaEmbaralhada's value.
                        if (!v.isNull() && !s.isEmpty() && !EhHashSenha(s) && !Base64().IsBase64(s))
                            v = HashDeSenhaEmbaralhada(s);
                    }
                    l.append(v);
                }
                linhas.append(l);
            }
        }
        banco.Execute(QStringLiteral("DELETE FROM [") + tabela + QLatin1Char(']'));
        const QString inclui = QStringLiteral("INSERT INTO [") + tabela + QStringLiteral("] (") +
                               colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (const QVariantList& l : linhas)
            banco.Execute(inclui, l);
    }
    guarda.Confirma();
}

void AplicaDireitosLogin() {
    // Menus first, then open windows the new group may not reach are closed, then the browse
    // window asks this group's rights.
    AplicaPermissoesMenu(sessao().Principal.data());
    FechaJanelasRecusadas(sessao().Principal.data());
    frmBrowseDireitos::Define(&kDireitosLogin);
}

void RetiraDireitosLogin() { frmBrowseDireitos::Define(nullptr); }

} // namespace zorv
