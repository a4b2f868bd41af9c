/*
 * Maintains the password tables of item 1 of the session's connection: groups and users in one
 * tree, each group's menu rights, and the table rights for every database. One dialog state
 * (viewing, altering, including) decides which buttons, tabs and fields are live. Selecting a node
 * reloads the fields and both rights views from the database; an edit switches to altering, and
 * Grava saves only what the open tab or the new-group field holds. Each save runs in a transaction
 * that is retried on the errors ErroDeBloqueio lists, and the user tree is then rebuilt. The
 * carregando_ flag is set while code fills controls, so their change signals do not count as
 * edits.
 */
#include "frmSenhas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DBox.h"
#include "Embaralha.h"
#include "GBotao.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "Janelas.h"
#include "MenusZORV.h"
#include "Numeros.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "SenhasUsuario.h"
#include "Sessao.h"
#include "Textos.h"

namespace zorv {
namespace {

// Maximum length of the new-group field and of each of the five user fields.
constexpr int kTamanhoCampo = 25;
// Number of attempts a transaction gets before a retryable error is reported; between attempts the
// code calls Espera(0.5).
constexpr int kTentativasSenhas = 10;
// Item data role holding each node's key: a group's name, "name|group" for a user, "P" plus the
// tag for a menu entry, and a "BD=" path in the structure tree; the next role holds the bare menu
// tag.
constexpr int kPapelChave = Qt::UserRole;
const QColor kAzulSenhas(0, 0, 255);
// Splits a user key into name and group; CriaGrupo and GravaUsuario refuse names containing it, so
// the split in SoltaUsuario cannot go wrong.
const QChar kSeparadorChave(QLatin1Char('|'));

// Every database call goes through here, so a closed database reaches the callers' handlers as a
// GErro rather than as a null pointer.
GDataBase& Banco() {
    GDataBase* b = sessao().Conexao.Item(1);
    if (!b) throw GErro(3704, QStringLiteral("frmSenhas"), QStringLiteral("O banco de dados não está aberto."));
    return *b;
}

QString TextoSenhas(int id) {
    return CarregaResString(id);
}

// Error numbers treated as retryable: Remove and ExecutaGravacao wait and try again on these, and
// ExecutaGravacao reports them with its own message once the attempts run out.
bool ErroDeBloqueio(long n) {
    for (long b : {3046L, 3158L, 3186L, 3187L, 3188L, 3189L, 3218L, 3260L})
        if (n == b) return true;
    return false;
}

// The users' tree: Qt's internal move, with the window deciding what a drop does.
class ArvoreUsuarios : public QTreeWidget {
public:
    // Holds the window so that frmSenhas::PodeArrastar decides whether a drag may start and
    // SoltaUsuario decides what a drop does.
    ArvoreUsuarios(frmSenhas* janela, QWidget* parent) : QTreeWidget(parent), janela_(janela) {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    // QTreeWidget::startDrag runs the whole drag before it returns, so arrastavel_ is true only
    // while a permitted drag is under way.
    void startDrag(Qt::DropActions acoes) override {
        arrastavel_ = janela_->PodeArrastar(currentItem());
        if (arrastavel_) QTreeWidget::startDrag(acoes);
        arrastavel_ = false;
    }
    // Ignoring the move over empty space, or during a refused drag, means no drop can happen
    // there.
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (arrastavel_ && itemAt(e->position().toPoint())) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
    void dropEvent(QDropEvent* e) override {
        QTreeWidgetItem* alvo = itemAt(e->position().toPoint());
        QTreeWidgetItem* arrastado = currentItem();
        // The drop action is set to ignore so Qt does not move the item itself; the window updates
        // the database and rebuilds the tree, which then shows the move.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        arrastavel_ = false;
        if (alvo && arrastado) janela_->SoltaUsuario(arrastado, alvo);
    }

private:
    frmSenhas* janela_;
    bool arrastavel_ = false;
};

} // namespace

// Builds the dialog in code: the users tree and new-group field on the left, the three tabs and
// five buttons on the right; it then fills the menus and users and starts in the viewing state.
frmSenhas::frmSenhas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSenhas"));
    setWindowTitle(TextoSenhas(11000));
    auto* raiz = new QHBoxLayout(this);

    auto* esquerda = new QVBoxLayout;
    trvUsuarios = new ArvoreUsuarios(this, this);
    trvUsuarios->setObjectName(QStringLiteral("trvUsuarios"));
    trvUsuarios->setHeaderHidden(true);
    trvUsuarios->setToolTip(TextoSenhas(11176));
    esquerda->addWidget(trvUsuarios);
    auto* lblNovoGrupo = new QLabel(QStringLiteral("Novo grupo"), this);
    lblNovoGrupo->setObjectName(QStringLiteral("lblNovoGrupo"));
    cpNovoGrupo = new QLineEdit(this);
    cpNovoGrupo->setObjectName(QStringLiteral("cpNovoGrupo"));
    cpNovoGrupo->setMaxLength(kTamanhoCampo);
    cpNovoGrupo->setToolTip(TextoSenhas(11183));
    esquerda->addWidget(lblNovoGrupo);
    esquerda->addWidget(cpNovoGrupo);
    raiz->addLayout(esquerda, 1);

    auto* direita = new QVBoxLayout;
    tabPermis = new QTabWidget(this);
    tabPermis->setObjectName(QStringLiteral("tabPermis"));
    auto* abaUsuarios = new QWidget;
    auto* grade = new QGridLayout(abaUsuarios);
    cboGrupos = new QComboBox(abaUsuarios);
    cboGrupos->setObjectName(QStringLiteral("cboGrupos"));
    cboGrupos->setToolTip(TextoSenhas(11174));
    grade->addWidget(new QLabel(QStringLiteral("Grupos"), abaUsuarios), 0, 0);
    grade->addWidget(cboGrupos, 0, 1);
    // This order fixes the field indices used throughout: 0 user, 1 previous password, 2 password,
    // 3 retyped password, 4 notes.
    const char* rotulos[] = {"Usuário", "Senha anterior", "Senha", "Redigite senha", "Observações"};
    const int dicas[] = {11184, 11180, 11181, 11182, 11187};
    for (int n = 0; n < 5; ++n) {
        labSenha[size_t(n)] = new QLabel(QString::fromUtf8(rotulos[n]), abaUsuarios);
        labSenha[size_t(n)]->setObjectName(QStringLiteral("labSenha(%1)").arg(n));
        auto* campo = new QLineEdit(abaUsuarios);
        campo->setObjectName(QStringLiteral("txtCampo(%1)").arg(n));
        campo->setMaxLength(kTamanhoCampo);
        campo->setToolTip(TextoSenhas(dicas[n]));
        if (n >= 1 && n <= 3) campo->setEchoMode(QLineEdit::Password);
        campo->installEventFilter(this);
        // textEdited fires only for typing and not for setText, so loading a node never reaches
        // CampoEditado.
        connect(campo, &QLineEdit::textEdited, this, [this, n] { CampoEditado(n); });
        txtCampo[size_t(n)] = campo;
        grade->addWidget(labSenha[size_t(n)], n + 1, 0);
        grade->addWidget(campo, n + 1, 1);
    }
    tabPermis->addTab(abaUsuarios, QStringLiteral("Usuários"));
    trvMenu = new QTreeWidget;
    trvMenu->setObjectName(QStringLiteral("trvMenu"));
    trvMenu->setHeaderHidden(true);
    trvMenu->setToolTip(TextoSenhas(11205));
    tabPermis->addTab(trvMenu, QStringLiteral("Menus"));
    auto* abaTabelas = new QWidget;
    auto* colTabelas = new QVBoxLayout(abaTabelas);
    trvEstrutura = new QTreeWidget(abaTabelas);
    trvEstrutura->setObjectName(QStringLiteral("trvEstrutura"));
    trvEstrutura->setHeaderHidden(true);
    trvEstrutura->setToolTip(TextoSenhas(11175));
    colTabelas->addWidget(trvEstrutura);
    auto* caixas = new QHBoxLayout;
    // The four rights boxes for a table; box 0 must be ticked for any of the other three to stay
    // ticked (see PermissaoClicada).
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(TextoSenhas(11150 + i), abaTabelas);
        c->setObjectName(QStringLiteral("chkPermis(%1)").arg(i));
        c->setToolTip(TextoSenhas(11160 + i));
        connect(c, &QCheckBox::clicked, this, [this, i] { PermissaoClicada(i); });
        chkPermis[size_t(i)] = c;
        caixas->addWidget(c);
    }
    colTabelas->addLayout(caixas);
    tabPermis->addTab(abaTabelas, QStringLiteral("Tabelas"));
    direita->addWidget(tabPermis);

    auto* botoes = new QHBoxLayout;
    // Makes one button, takes its caption and tooltip from the same resource text, and connects
    // its Click to a member slot.
    const auto botao = [&](GBotao*& b, const char* nome, int texto, void (frmSenhas::*acao)()) {
        b = new GBotao(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->SetCaption(TextoSenhas(texto));
        b->setToolTip(TextoSenhas(texto));
        b->setMinimumSize(90, 28);
        connect(b, &GBotao::Click, this, acao);
        botoes->addWidget(b);
    };
    botao(botAdiciona, "botAdiciona", 11171, &frmSenhas::Adiciona);
    botao(botRemove, "botRemove", 11172, &frmSenhas::Remove);
    botao(botGrava, "botGrava", 11170, &frmSenhas::Grava);
    botao(botCancela, "botCancela", 11173, &frmSenhas::Cancela);
    botao(botRetorna, "botRetorna", 11177, &frmSenhas::reject);
    direita->addLayout(botoes);
    raiz->addLayout(direita, 2);

    connect(trvUsuarios, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* no) { NoClicado(no); });
    // The boxes show the rights of the table the list stands on, however it got there (a click,
    // the arrow keys, a letter typed).
    connect(trvEstrutura, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* no) { MostraDireitosTabela(no); });
    // Any branch that is collapsed is expanded again at once, so every menu entry stays in view.
    connect(trvMenu, &QTreeWidget::itemCollapsed, trvMenu, &QTreeWidget::expandItem);
    // itemChanged also fires when code sets a check state, hence the carregando_ test.
    connect(trvMenu, &QTreeWidget::itemChanged, this, [this] {
        if (!carregando_) DefineSituacao(SitAlterando);
    });
    // Upper-cases the typed group name and keeps the cursor where it was; emptying the field
    // returns to viewing, which disables Grava and Cancela again.
    connect(cpNovoGrupo, &QLineEdit::textEdited, this, [this] {
        const int cursor = cpNovoGrupo->cursorPosition();
        cpNovoGrupo->setText(Maiusculas(cpNovoGrupo->text()));
        cpNovoGrupo->setCursorPosition(cursor);
        DefineSituacao(cpNovoGrupo->text().isEmpty() ? SitVendo : SitAlterando);
    });

    // The menu tree must exist before PreencheUsuarios selects a node, because NoClicado reads its
    // entries to show the group's menu rights.
    MontaMenus();
    PreencheUsuarios(0);
    DefineSituacao(SitVendo);
    txtCampo[0]->setFocus();
}

bool frmSenhas::Supervisor() const { return GrupoSupervisor(sessao().g_grupo); }

QString frmSenhas::GrupoEscolhido() const { return cboGrupos->currentText(); }

QTreeWidgetItem* frmSenhas::NoAtual() const { return trvUsuarios->currentItem(); }

// Groups are top-level nodes and users are their children, so a node with a parent is a user; null
// counts as not a user.
bool frmSenhas::EhUsuario(const QTreeWidgetItem* no) { return no && no->parent(); }

// Counts by group name in the database, not in the tree, so it includes users that a
// non-supervisor's tree does not show.
int frmSenhas::UsuariosDoGrupo(const QString& grupo) const {
    QSqlQuery q = Banco().Execute(QStringLiteral("SELECT COUNT(*) FROM [PW~Usuarios] WHERE [PW~Grupo] = ?"),
                                  {CodificaTexto(grupo)});
    return q.next() ? q.value(0).toInt() : 0;
}

// Only supervisors get menu entries; for anyone else the tree stays empty and DefineSituacao keeps
// the Menus tab disabled.
void frmSenhas::MontaMenus() {
    trvMenu->clear();
    if (!Supervisor()) return;
    carregando_ = true;
    // ultimos[n] is the latest node at level n; an entry of level n hangs under the latest level n
    // - 1 node, or becomes top-level if none exists yet. Example: levels 1, 2, 3, 2 give A, A>B,
    // A>B>C, A>D.
    std::array<QTreeWidgetItem*, 4> ultimos{};
    for (const ItemMenu& item : TabelaMenus()) {
        if (item.tagId <= 0 || item.nivel < 1 || item.nivel > 3) continue;
        QTreeWidgetItem* pai = item.nivel > 1 ? ultimos[size_t(item.nivel - 1)] : nullptr;
        QString texto = QString::fromUtf8(item.caption);
        // Ampersands are removed from the captions shown in the tree.
        texto.remove(QLatin1Char('&'));
        auto* no = pai ? new QTreeWidgetItem(pai, QStringList{texto}) : new QTreeWidgetItem(trvMenu, QStringList{texto});
        no->setData(0, kPapelChave, QStringLiteral("P") + QString::number(item.tagId));
        no->setData(0, kPapelChave + 1, QString::number(item.tagId));
        no->setFlags(no->flags() | Qt::ItemIsUserCheckable);
        no->setCheckState(0, Qt::Checked);
        ultimos[size_t(item.nivel)] = no;
    }
    trvMenu->expandAll();
    carregando_ = false;
}

// Rebuilds the users tree and the group combo from the database, then selects a node by its
// position in tree order: the last with SitIncluindo, the first with 4, and otherwise the previous
// current node's index, clamped to the new size. Example: current at index 5 with four nodes
// afterwards selects index 3.
void frmSenhas::PreencheUsuarios(int situacao) {
    const bool sup = Supervisor();
    Sessao& s = sessao();
    QList<QTreeWidgetItem*> antes;
    for (QTreeWidgetItemIterator it(trvUsuarios); *it; ++it)
        antes.append(*it);
    // indexOf gives -1 when nothing was current, which becomes 0.
    int escolhido = qMax(0, antes.indexOf(NoAtual()));
    try {
        // Supervisors get every group and user; anyone else gets only their own group and their
        // own name.
        QSqlQuery grupos = Banco().Execute(
            QStringLiteral("SELECT [PW~Nome] FROM [PW~Grupos]") +
                (sup ? QString() : QStringLiteral(" WHERE [PW~Nome] = ?")),
            sup ? QVariantList{} : QVariantList{CodificaTexto(s.g_grupo)});
        carregando_ = true;
        trvUsuarios->clear();
        cboGrupos->clear();
        QHash<QString, QTreeWidgetItem*> nos;
        while (grupos.next()) {
            const QString g = DecodificaTexto(grupos.value(0).toString());
            auto* no = new QTreeWidgetItem(trvUsuarios, QStringList{g});
            no->setData(0, kPapelChave, g);
            // Groups cannot be dragged and users take no drop, so a user can only be dropped on a
            // group.
            no->setFlags(no->flags() & ~Qt::ItemIsDragEnabled);
            nos.insert(g, no);
            cboGrupos->addItem(g);
        }
        grupos.finish();
        QSqlQuery usuarios = Banco().Execute(
            QStringLiteral("SELECT [PW~Nome], [PW~Grupo] FROM [PW~Usuarios]") +
                (sup ? QString() : QStringLiteral(" WHERE [PW~Nome] = ?")),
            sup ? QVariantList{} : QVariantList{CodificaTexto(s.g_usuario)});
        while (usuarios.next()) {
            const QString nome = DecodificaTexto(usuarios.value(0).toString());
            const QString grupo = DecodificaTexto(usuarios.value(1).toString());
            QTreeWidgetItem* pai = nos.value(grupo);
            // A user whose group was not listed, as for a non-supervisor, is left out of the tree.
            if (!pai) continue;
            auto* no = new QTreeWidgetItem(pai, QStringList{nome});
            no->setData(0, kPapelChave, nome + kSeparadorChave + grupo);
            no->setForeground(0, kAzulSenhas);
            no->setFlags(no->flags() & ~Qt::ItemIsDropEnabled);
            trvUsuarios->expandItem(pai);
        }
        carregando_ = false;
    } catch (const GErro& e) {
        carregando_ = false;
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("frmSenhas.PreencheUsuarios"));
        box.NumErro(e.Numero());
        box.Show();
        return;
    }
    QList<QTreeWidgetItem*> nos;
    for (QTreeWidgetItemIterator it(trvUsuarios); *it; ++it)
        nos.append(*it);
    if (nos.isEmpty()) return;
    if (situacao == SitIncluindo) escolhido = int(nos.size()) - 1;
    else if (situacao == 4) escolhido = 0;
    // SelecionaNo is used rather than a bare setCurrentItem, because only a mouse click emits
    // itemClicked, which loads the fields.
    SelecionaNo(nos[qMin(escolhido, int(nos.size()) - 1)]);
}

void frmSenhas::SelecionaNo(QTreeWidgetItem* no) {
    trvUsuarios->setCurrentItem(no);
    NoClicado(no);
}

// Loads the fields for a node: for a user, its group and notes come from the database and the
// password fields are cleared; for a group, its name goes to the combo and the user fields are
// cleared. Then it shows that group's menu and table rights and returns to viewing.
void frmSenhas::NoClicado(QTreeWidgetItem* no) {
    if (!no) return;
    carregando_ = true;
    try {
        if (EhUsuario(no)) {
            QSqlQuery q = Banco().Execute(
                QStringLiteral("SELECT [PW~Grupo], [PW~Obs] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"),
                {CodificaTexto(no->text(0))});
            // If the user's row is gone, the fields keep their previous contents.
            if (q.next()) {
                cboGrupos->setCurrentText(DecodificaTexto(q.value(0).toString()));
                txtCampo[0]->setText(no->text(0));
                txtCampo[4]->setText(DecodificaTexto(q.value(1).toString()));
                txtCampo[2]->clear();
                txtCampo[3]->clear();
            }
        } else {
            cboGrupos->setCurrentText(no->text(0));
            for (int n : {0, 2, 3, 4})
                txtCampo[size_t(n)]->clear();
        }
        MostraDireitosMenu();
        MostraTabelas();
    } catch (const GErro& e) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("frmSenhas.NoClicado"));
        box.NumErro(e.Numero());
        box.Show();
    }
    carregando_ = false;
    DefineSituacao(SitVendo);
}

// Ticks each menu entry for the group in the combo; this is skipped for non-supervisors, for the
// supervisor group and when the combo is empty. An entry is unticked only when a stored row starts
// with a zero digit, and no row means it is shown. Each row that shows the entry is written back
// as "1111".
void frmSenhas::MostraDireitosMenu() {
    const QString grupo = GrupoEscolhido();
    if (!Supervisor() || GrupoSupervisor(grupo) || cboGrupos->currentIndex() < 0) return;
    carregando_ = true;
    for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) {
        const QString nome = QStringLiteral("M.") + (*it)->data(0, kPapelChave + 1).toString();
        const auto r = DireitosArmazenados(Banco(), sessao().g_projeto, grupo, nome);
        const bool visivel = !r || Val(r->left(1)) != 0;
        // A row that shows the entry only repeats the default.
        if (r && visivel) GravaDireitos(Banco(), sessao().g_projeto, grupo, nome, QStringLiteral("1111"));
        (*it)->setCheckState(0, visivel ? Qt::Checked : Qt::Unchecked);
    }
    carregando_ = false;
}

// Builds the structure tree once, on first use, from every database of the connection; later calls
// only select a node again.
void frmSenhas::MostraTabelas() {
    if (!Supervisor() || GrupoSupervisor(GrupoEscolhido())) return;
    if (trvEstrutura->topLevelItemCount() == 0) {
        const GConnection& conexao = sessao().Conexao;
        for (int i = 1; i <= conexao.Count(); ++i) {
            GDataBase* banco = conexao.Item(i);
            const QString d = QStringLiteral("BD=") + banco->Name();
            auto* noBanco = new QTreeWidgetItem(trvEstrutura, QStringList{banco->Name()});
            noBanco->setData(0, kPapelChave, d);
            QFont negrito = noBanco->font(0);
            negrito.setBold(true);
            noBanco->setFont(0, negrito);
            auto* tabelas = new QTreeWidgetItem(noBanco, QStringList{TextoSenhas(11140)});
            tabelas->setData(0, kPapelChave, d + QStringLiteral("|TABS"));
            tabelas->setFont(0, negrito);
            for (const GTable* t : banco->Tables()) {
                // Tables whose name contains a tilde are not listed.
                if (t->Name().contains(QLatin1Char('~'))) continue;
                auto* no = new QTreeWidgetItem(tabelas, QStringList{t->Name()});
                no->setData(0, kPapelChave, d + QStringLiteral("|TAB=") + t->Name());
                no->setForeground(0, kAzulSenhas);
            }
        }
        trvEstrutura->expandAll();
    }
    QTreeWidgetItem* atual = trvEstrutura->currentItem();
    // The earlier choice is kept when the group changes; on first use the first database node is
    // chosen.
    SelecionaTabela(atual ? atual : trvEstrutura->topLevelItem(0));
}

// Setting the node that is already current emits no currentItemChanged, so in that case the rights
// are shown directly.
void frmSenhas::SelecionaTabela(QTreeWidgetItem* no) {
    if (!no) return;
    if (trvEstrutura->currentItem() != no)
        trvEstrutura->setCurrentItem(no);
    else
        MostraDireitosTabela(no);
}

// Shows the four-digit rights stored for the combo's group, keyed by the node's upper-cased text
// under project " ", and uses "1111" when nothing is stored. The boxes are enabled only on nodes
// without children.
void frmSenhas::MostraDireitosTabela(QTreeWidgetItem* no) {
    if (!no) return;
    const bool tabela = no->childCount() == 0;
    for (QCheckBox* c : chkPermis)
        c->setEnabled(tabela);
    const QString grupo = GrupoEscolhido();
    const QString nome = Maiusculas(no->text(0));
    QString r = QStringLiteral("1111");
    try {
        // A stored "1111" is written back unchanged.
        if (const auto lido = DireitosArmazenados(Banco(), QStringLiteral(" "), grupo, nome)) {
            r = *lido;
            if (r == QLatin1String("1111")) GravaDireitos(Banco(), QStringLiteral(" "), grupo, nome, r);
        }
    } catch (const GErro&) {
        // A rights question that fails shows nothing granted.
        r = QStringLiteral("0000");
    }
    // The flag is restored rather than cleared, because this also runs from NoClicado while it is
    // loading.
    const bool antes = carregando_;
    carregando_ = true;
    // Digit k sets box k, and a shorter string leaves the remaining boxes as they were. Example:
    // "10" ticks box 0, clears box 1 and leaves boxes 2 and 3 untouched.
    for (int k = 0; k < qMin(4, int(r.size())); ++k)
        chkPermis[size_t(k)]->setChecked(Val(r.mid(k, 1)) != 0);
    carregando_ = antes;
}

// Maps the state to the enabled controls in one place; each action ends by calling it.
void frmSenhas::DefineSituacao(int s) {
    situacao_ = s;
    const bool sup = Supervisor();
    botGrava->SetEnabled(s == SitIncluindo || s == SitAlterando);
    botCancela->SetEnabled(s == SitIncluindo || s == SitAlterando);
    const bool adiciona = sup && s == SitVendo;
    botAdiciona->SetEnabled(adiciona);
    QTreeWidgetItem* no = NoAtual();
    bool remove = adiciona;
    // When the supervisor group is involved, Remove is enabled only if that group, as named in the
    // combo, has more than one user.
    if (remove && no && (GrupoSupervisor(no->text(0)) || GrupoSupervisor(GrupoEscolhido()))) {
        try {
            remove = UsuariosDoGrupo(GrupoEscolhido()) > 1;
        } catch (const GErro&) {
            remove = false;
        }
    }
    botRemove->SetEnabled(remove);
    const bool usuario = EhUsuario(no);
    const QString grupoDaSelecao = no ? (usuario ? no->parent()->text(0) : no->text(0)) : QString();
    // While viewing, the user field follows the name of the selected user.
    if (usuario && !carregando_ && s != SitIncluindo && s != SitAlterando) txtCampo[0]->setText(no->text(0));
    // The Menus and Tabelas tabs are open only to a supervisor looking at a group other than the
    // supervisor group.
    const bool abas = sup && no && !GrupoSupervisor(grupoDaSelecao);
    // A pending change is saved or cancelled on its own tab: a save from another tab would
    // store that tab's values and drop it.
    const bool pendente = s == SitIncluindo || s == SitAlterando;
    if (s == SitIncluindo) tabPermis->setCurrentIndex(0); // a new user is typed on the users' tab
    const int aberta = tabPermis->currentIndex();
    tabPermis->setTabEnabled(0, !pendente || aberta == 0);
    tabPermis->setTabEnabled(1, abas && (!pendente || aberta == 1));
    tabPermis->setTabEnabled(2, abas && (!pendente || aberta == 2));
    if (!tabPermis->isTabEnabled(tabPermis->currentIndex())) tabPermis->setCurrentIndex(0);
    // The trees are frozen while altering, so the selection cannot move away from unsaved edits;
    // they stay live while including.
    trvUsuarios->setEnabled(s != SitAlterando);
    trvEstrutura->setEnabled(s != SitAlterando);
    // Per field: only a supervisor who is including types the user name; only a non-supervisor on
    // a user types the previous password; the new passwords need a user or including; notes need a
    // supervisor or including. Example: a non-supervisor on their own user gets fields 1, 2 and 3.
    const std::array<bool, 5> habilitados{s == SitIncluindo && sup, !sup && usuario, usuario || s == SitIncluindo,
                                          usuario || s == SitIncluindo, sup || s == SitIncluindo};
    for (int n = 0; n < 5; ++n) {
        txtCampo[size_t(n)]->setEnabled(habilitados[size_t(n)]);
        labSenha[size_t(n)]->setEnabled(habilitados[size_t(n)]);
    }
    // The previous password is cleared on every return to viewing.
    if (s == SitVendo) txtCampo[1]->clear();
    if (s == SitIncluindo)
        for (int n : {0, 2, 3, 4})
            if (habilitados[size_t(n)]) txtCampo[size_t(n)]->clear();
    cpNovoGrupo->setEnabled(sup);
}

// Passes the typed text, passwords included, through Maiusculas and puts the cursor back, since
// setText moves it to the end.
void frmSenhas::CampoEditado(int n) {
    QLineEdit* c = txtCampo[size_t(n)];
    const int cursor = c->cursorPosition();
    c->setText(Maiusculas(c->text()));
    c->setCursorPosition(cursor);
    // Only an edit made while viewing switches to altering, so including stays including.
    if (!(n == 0 && carregando_) && situacao_ == SitVendo) DefineSituacao(SitAlterando);
}

// Clicking any box other than 0, or ticking box 0, leaves box 0 ticked; unticking box 0 clears the
// other three. Example: ticking box 2 on an empty row saves as "1010".
void frmSenhas::PermissaoClicada(int i) {
    if (carregando_) return;
    carregando_ = true;
    if (i != 0 || chkPermis[0]->isChecked()) chkPermis[0]->setChecked(true);
    if (!chkPermis[0]->isChecked())
        for (int k = 1; k < 4; ++k)
            chkPermis[size_t(k)]->setChecked(false);
    carregando_ = false;
    DefineSituacao(SitAlterando);
}

// Enter or Return in a text field moves the focus to the next control and the key is consumed, so
// it does not reach the dialog.
bool frmSenhas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmSenhas::Adiciona() {
    DefineSituacao(SitIncluindo);
    txtCampo[0]->setFocus();
}

// With a group name typed, cancelling only discards it; otherwise the current node is reloaded
// from the database, which drops the edits.
void frmSenhas::Cancela() {
    if (!cpNovoGrupo->text().isEmpty()) {
        cpNovoGrupo->clear();
        DefineSituacao(SitVendo);
        return;
    }
    DefineSituacao(SitVendo);
    NoClicado(NoAtual());
}

// Only users can move, and a user of the supervisor group only while the tree shows another user
// in that group.
bool frmSenhas::PodeArrastar(QTreeWidgetItem* no) const {
    if (!EhUsuario(no)) return false;
    const QString grupo = no->parent()->text(0);
    return !GrupoSupervisor(grupo) || no->parent()->childCount() > 1;
}

// Checks the drop again, since the tree asks only when the drag starts; the old group comes from
// the user's key and the new one from the target's text.
void frmSenhas::SoltaUsuario(QTreeWidgetItem* usuario, QTreeWidgetItem* grupo) {
    if (!EhUsuario(usuario) || !grupo || EhUsuario(grupo) || !PodeArrastar(usuario)) return;
    const QString chave = usuario->data(0, kPapelChave).toString();
    const QString nome = chave.section(kSeparadorChave, 0, 0);
    const QString antigo = chave.section(kSeparadorChave, 1);
    const QString novo = grupo->text(0);
    if (antigo == novo) return;
    if (CaixaMensagem(TextoSenhas(11290), CAIXA_SIM_NAO | CAIXA_PERGUNTA) != RESPOSTA_SIM) return;
    try {
        qint32 afetadas = 0;
        // Putting the old group in the condition means a row that was already moved or removed is
        // left alone, and zero changed rows brings up a message.
        Banco().Execute(QStringLiteral("UPDATE [PW~Usuarios] SET [PW~Grupo] = ? WHERE [PW~Nome] = ? AND [PW~Grupo] = ?"),
                        {CodificaTexto(novo), CodificaTexto(nome), CodificaTexto(antigo)}, false, &afetadas);
        if (afetadas == 0) CaixaMensagem(TextoSenhas(11291), CAIXA_EXCLAMACAO);
    } catch (const GErro& e) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("frmSenhas.trvUsuarios_OLEDragDrop"));
        box.NumErro(e.Numero());
        box.Show();
    }
    // The tree is rebuilt after the update whether it succeeded or failed.
    PreencheUsuarios(0);
}

// Deletes the current user after confirmation, or the current group only if it has no users in the
// tree. The row is found by the combo's group and the user-name field, not by the node itself.
void frmSenhas::Remove() {
    QTreeWidgetItem* no = NoAtual();
    if (!no) return;
    const bool usuario = EhUsuario(no);
    const QString grupo = GrupoEscolhido();
    if (usuario) {
        if (CaixaMensagem(TextoSenhas(11265), CAIXA_SIM_NAO | CAIXA_EXCLAMACAO | CAIXA_SEGUNDO_PADRAO,
                          ctx().g_titulo) != RESPOSTA_SIM)
            return;
    } else if (no->childCount() > 0) {
        CaixaMensagem(TextoSenhas(11289), CAIXA_EXCLAMACAO);
        return;
    }
    // Each attempt opens a new transaction; a retryable error waits and tries again until
    // kTentativasSenhas attempts have run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int tentativa = 1;; ++tentativa) {
        try {
            GDataBase& b = Banco();
            GuardaTransacao guarda(b);
            if (usuario) {
                // The supervisor group keeps at least one user, whatever the buttons showed.
                if (GrupoSupervisor(grupo) && UsuariosDoGrupo(grupo) <= 1) break;
                b.Execute(QStringLiteral("DELETE FROM [PW~Usuarios] WHERE [PW~Grupo] = ? AND [PW~Nome] = ?"),
                          {CodificaTexto(grupo), CodificaTexto(txtCampo[0]->text())});
            } else {
                b.Execute(QStringLiteral("DELETE FROM [PW~Grupos] WHERE [PW~Nome] = ?"), {CodificaTexto(grupo)});
            }
            guarda.Confirma();
            break;
        } catch (const GErro& e) {
            if (ErroDeBloqueio(e.Numero()) && tentativa < kTentativasSenhas) {
                Espera(0.5);
                continue;
            }
            DBox& box = DBox::Instancia();
            box.FunctionName(QStringLiteral("frmSenhas.botRemove_Click"));
            box.NumErro(e.Numero());
            box.Show();
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    // With 4, the first node is selected after the rebuild.
    PreencheUsuarios(4);
    DefineSituacao(SitVendo);
}

// A typed group name comes before the tab; otherwise the open tab decides what is saved, which is
// why DefineSituacao disables the other tabs while a change is pending.
void frmSenhas::Grava() {
    if (!cpNovoGrupo->text().isEmpty()) {
        CriaGrupo();
        return;
    }
    switch (tabPermis->currentIndex()) {
    case 0: GravaUsuario(); break;
    case 1:
        // Writes every menu entry of the group in one transaction: ticked stores "1111" and
        // unticked "0111"; MostraDireitosMenu reads only the first digit.
        ExecutaGravacao([this](GDataBase& b) {
            const QString grupo = GrupoEscolhido();
            for (QTreeWidgetItemIterator it(trvMenu); *it; ++it)
                GravaDireitos(b, sessao().g_projeto, grupo,
                              QStringLiteral("M.") + (*it)->data(0, kPapelChave + 1).toString(),
                              (*it)->checkState(0) == Qt::Checked ? QStringLiteral("1111") : QStringLiteral("0111"));
        });
        break;
    // The four boxes become a digit string in order, so boxes 0 and 1 ticked give "1100". It is
    // stored for the node's upper-cased text under project " ", the key MostraDireitosTabela
    // reads.
    case 2: {
        QTreeWidgetItem* no = trvEstrutura->currentItem();
        if (!no) return;
        QString r;
        for (QCheckBox* c : chkPermis)
            r += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        const QString nome = Maiusculas(no->text(0));
        ExecutaGravacao([this, r, nome](GDataBase& b) {
            GravaDireitos(b, QStringLiteral(" "), GrupoEscolhido(), nome, r);
        });
        break;
    }
    default: break;
    }
}

// Adds the typed group unless its name contains the separator or already exists.
void frmSenhas::CriaGrupo() {
    const QString nome = cpNovoGrupo->text();
    if (nome.contains(kSeparadorChave)) {
        CaixaMensagem(TextoSenhas(11293), CAIXA_EXCLAMACAO);
        return;
    }
    try {
        GDataBase& b = Banco();
        QSqlQuery q = b.Execute(QStringLiteral("SELECT [PW~Nome] FROM [PW~Grupos] WHERE [PW~Nome] = ?"),
                                {CodificaTexto(nome)});
        const bool existe = q.next();
        q.finish();
        if (existe) {
            CaixaMensagem(TextoSenhas(11250), CAIXA_EXCLAMACAO);
        } else {
            // A new group starts with every right, whatever an old group of that name left.
            GuardaTransacao guarda(b);
            b.Execute(QStringLiteral("INSERT INTO [PW~Grupos] ([PW~Nome]) VALUES (?)"), {CodificaTexto(nome)});
            b.Execute(QStringLiteral("DELETE FROM [PW~Tabelas] WHERE [PW~Grupo] = ?"), {CodificaTexto(nome)});
            guarda.Confirma();
        }
    } catch (const GErro&) {
    }
    // Any error is dropped without a message; the field is still cleared and the tree rebuilt.
    cpNovoGrupo->clear();
    PreencheUsuarios(0);
    DefineSituacao(SitVendo);
}

// Validates the user fields, then inserts or updates the user named in field 0 through
// ExecutaGravacao.
void frmSenhas::GravaUsuario() {
    Sessao& s = sessao();
    const bool sup = Supervisor();
    const QString nome = txtCampo[0]->text().trimmed();
    const QString senha = txtCampo[2]->text();
    if (nome.isEmpty()) {
        CaixaMensagem(TextoSenhas(11288), CAIXA_EXCLAMACAO);
        return;
    }
    if (nome.contains(kSeparadorChave)) {
        CaixaMensagem(TextoSenhas(11293), CAIXA_EXCLAMACAO);
        return;
    }
    // A non-supervisor must type the session's password; on a mismatch the node is reloaded and
    // the edit dropped.
    if (!sup && txtCampo[1]->text() != s.g_senha) {
        QApplication::beep();
        CaixaMensagem(TextoSenhas(11200), CAIXA_EXCLAMACAO, ctx().g_titulo);
        txtCampo[1]->setFocus();
        NoClicado(NoAtual());
        PreencheUsuarios(situacao_);
        DefineSituacao(SitVendo);
        return;
    }
    // A new user needs a password: without one it could never log in.
    if (senha != txtCampo[3]->text() || ((!sup || situacao_ == SitIncluindo) && Vazio(senha))) {
        QApplication::beep();
        CaixaMensagem(TextoSenhas(11210), CAIXA_EXCLAMACAO, ctx().g_titulo);
        txtCampo[2]->clear();
        txtCampo[3]->clear();
        txtCampo[2]->setFocus();
        return;
    }
    const bool incluindo = situacao_ == SitIncluindo;
    const QString grupo = GrupoEscolhido();
    const QString obs = txtCampo[4]->text();
    bool recusado = false;
    // recusado is set inside the step and reported only after ExecutaGravacao has rebuilt the
    // tree.
    ExecutaGravacao([&](GDataBase& b) {
        QSqlQuery q = b.Execute(QStringLiteral("SELECT [PW~Nome] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"),
                                {CodificaTexto(nome)});
        const bool existe = q.next();
        q.finish();
        // Returning normally lets the transaction be confirmed with nothing written.
        if (existe && incluindo) {
            recusado = true;
            return;
        }
        // A name that is not found is inserted, even when altering.
        if (!existe) {
            b.Execute(QStringLiteral("INSERT INTO [PW~Usuarios] ([PW~Nome], [PW~Grupo], [PW~Senha], [PW~Obs]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {CodificaTexto(nome), CodificaTexto(grupo), HashSenha(senha), CodificaTexto(obs)});
            return;
        }
        // With an empty password only the group and notes are updated, and the stored password
        // stays as it was.
        qint32 afetadas = 0;
        if (senha.isEmpty())
            b.Execute(QStringLiteral("UPDATE [PW~Usuarios] SET [PW~Grupo] = ?, [PW~Obs] = ? WHERE [PW~Nome] = ?"),
                      {CodificaTexto(grupo), CodificaTexto(obs), CodificaTexto(nome)}, false, &afetadas);
        else
            b.Execute(QStringLiteral("UPDATE [PW~Usuarios] SET [PW~Grupo] = ?, [PW~Senha] = ?, [PW~Obs] = ? "
                                     "WHERE [PW~Nome] = ?"),
                      {CodificaTexto(grupo), HashSenha(senha), CodificaTexto(obs), CodificaTexto(nome)}, false,
                      &afetadas);
        // Zero rows after the name was found is raised as 3167, which ExecutaGravacao answers with
        // its own message and then calls Cancela.
        if (afetadas == 0) throw GErro(3167, QStringLiteral("frmSenhas.botGrava_Click"), TextoSenhas(57));
        // The session keeps the new typed text, which later previous-password checks compare
        // against.
        if (nome == s.g_usuario && !senha.isEmpty()) s.g_senha = senha;
    });
    if (recusado) CaixaMensagem(TextoSenhas(11292), CAIXA_EXCLAMACAO);
}

// Runs one saving step inside a transaction with the same retry rule as Remove. It then rebuilds
// the tree with the selection rule of the current state and returns to viewing.
void frmSenhas::ExecutaGravacao(const std::function<void(GDataBase&)>& passo) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int tentativa = 1;; ++tentativa) {
        try {
            GDataBase& b = Banco();
            GuardaTransacao guarda(b);
            passo(b);
            guarda.Confirma();
            break;
        } catch (const GErro& e) {
            const long n = e.Numero();
            if (ErroDeBloqueio(n) && tentativa < kTentativasSenhas) {
                Espera(0.5);
                continue;
            }
            // The cursor is released for the message boxes and set again afterwards, so the single
            // restore after the loop stays balanced.
            QApplication::restoreOverrideCursor();
            if (ErroDeBloqueio(n) || n == 3167 || n == 3197) {
                QApplication::beep();
                const QString texto = ErroDeBloqueio(n) ? TextoSenhas(56)
                                      : n == 3167       ? TextoSenhas(57)
                                                  : TextoSenhas(58) + QLatin1Char('\n') + TextoSenhas(59);
                CaixaMensagem(texto, CAIXA_PARE, ctx().g_titulo);
                // Cancela reloads the current node and sets viewing before the rebuild below.
                Cancela();
            } else {
                DBox& box = DBox::Instancia();
                box.FunctionName(QStringLiteral("frmSenhas.botGrava_Click"));
                box.NumErro(n);
                box.Show();
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    PreencheUsuarios(situacao_);
    DefineSituacao(SitVendo);
}

} // namespace zorv
