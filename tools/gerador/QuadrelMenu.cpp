#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>

#include "ArvoreRelatorios.h"
#include "Contexto.h"
#include "GDataBase.h"
#include "GErro.h"
#include "Ini.h"
#include "Quadrel.h"
#include "QuadrelInterno.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "StringConexao.h"

namespace zorv {

namespace {

const QString kArquivoIni = QStringLiteral("Quadrel.ini");
const QString kSecaoIni = QStringLiteral("GERAL");
const QString kChaveBanco = QStringLiteral("BANCO RELATORIOS");

// The menus MontaArvoreMenu and TR_menu made, until DestroiMenus.
QList<QPointer<QMenu>>& MenusFeitos() {
    static QList<QPointer<QMenu>> menus;
    return menus;
}

// A name shown as it is: "&" would mark a shortcut letter.
QString TextoDeMenu(QString nome) {
    return nome.replace(u'&', QStringLiteral("&&"));
}

// A menu lists at most this many entries; a longer list is shown in runs of consecutive
// entries, each under an entry that names its first and last.
constexpr qsizetype kMaxEntradas = 1000;

// What a menu lists: a folder, whose menu is made when needed, or a report.
struct Entrada {
    QString nome;
    QString pasta;
    QVariantList relatorio;
};

// A folder's shown entries: the subfolders above an allowed report, then its reports.
QList<Entrada> EntradasDaPasta(const ArvoreRelatorios& arvore, const QStringList& filhas,
                               const QList<ArvoreRelatorios::Relatorio>& relatorios, int numero) {
    QList<Entrada> entradas;
    for (const QString& id : filhas)
        if (Quadrel::PastaTemRelatorio(arvore, id)) entradas.append({arvore.pastas.value(id).nome, id, {}});
    for (const ArvoreRelatorios::Relatorio& r : relatorios)
        entradas.append({r.nome, {}, QVariantList{r.id, numero}});
    return entradas;
}

// The entries of one menu whose own menus are made when first needed: the pop-up costs what
// the person opens, however deep or wide the generator's folders go. Until then they share one
// empty menu, which gives them the submenu mark; an entry gets its menu when it becomes the
// current one, before the menu it stands in opens a submenu for it (by the pointer, a click or
// the keys).
class MenusAdiados : public QObject {
public:
    using Enche = std::function<void(QMenu&)>;
    explicit MenusAdiados(QMenu& menu) : QObject(&menu), menu_(menu), vazio_(new QMenu(&menu)) {
        MenusFeitos() << vazio_;
        connect(&menu, &QMenu::hovered, this, [this](QAction* entrada) { Faz(entrada); });
    }
    QAction* Adia(const QString& texto, Enche enche) {
        auto* entrada = new QAction(texto, &menu_);
        entrada->setMenu(vazio_);
        enches_.insert(entrada, std::move(enche));
        return entrada;
    }

private:
    void Faz(QAction* entrada) {
        const auto e = enches_.find(entrada);
        if (e == enches_.end()) return;
        auto* sub = new QMenu(entrada->text(), &menu_);
        MenusFeitos() << sub;
        (*e)(*sub);
        enches_.erase(e);
        entrada->setMenu(sub);
    }

    QMenu& menu_;
    QMenu* vazio_;
    QHash<QAction*, Enche> enches_;
};

void PoeEntradas(QMenu& menu, const std::shared_ptr<const ArvoreRelatorios>& arvore,
                 const QList<Entrada>& entradas, int numero) {
    if (entradas.isEmpty()) return;
    qsizetype passo = 1;
    while ((entradas.size() + passo - 1) / passo > kMaxEntradas)
        passo *= kMaxEntradas;
    MenusAdiados* adiados = nullptr;
    const auto adia = [&](const QString& texto, MenusAdiados::Enche enche) {
        if (!adiados) adiados = new MenusAdiados(menu);
        return adiados->Adia(TextoDeMenu(texto), std::move(enche));
    };
    QList<QAction*> acoes;
    for (qsizetype i = 0; i < entradas.size(); i += passo) {
        if (passo > 1) {
            const QList<Entrada> parte = entradas.mid(i, passo);
            const QString texto = parte.first().nome + QStringLiteral(" \u2026 ") + parte.last().nome;
            acoes << adia(texto,
                          [arvore, parte, numero](QMenu& sub) { PoeEntradas(sub, arvore, parte, numero); });
        } else if (const Entrada& e = entradas.at(i); !e.pasta.isEmpty()) {
            acoes << adia(e.nome, [arvore, id = e.pasta, numero](QMenu& sub) {
                const ArvoreRelatorios::Pasta pasta = arvore->pastas.value(id);
                PoeEntradas(sub, arvore, EntradasDaPasta(*arvore, pasta.filhas, pasta.relatorios, numero),
                            numero);
            });
        } else {
            acoes << new QAction(TextoDeMenu(e.nome), &menu);
            acoes.last()->setData(e.relatorio);
        }
    }
    menu.addActions(acoes);
}

// The generator's database file that Quadrel.ini names; empty after the message.
QString ArquivoDoGerador() {
    const QString ini = ctx().g_dir_app + kArquivoIni;
    if (!QFileInfo(ini).isFile()) {
        quadrel::MostraErro("TR_menu", quadrel::kErroArquivoAusente,
                            CarregaResStringParam(quadrel::kTextoIniAusente, QStringList{ini}));
        return {};
    }
    const QString texto = LeIni(kSecaoIni, kChaveBanco, ini);
    // Read as the program reads its own connection text: the file its "Data Source" names, a
    // relative name within the program's folder.
    const QList<ParteConexao> partes = PartesConexao(texto, {}, false);
    const ParteConexao* fonte = ProcuraParte(partes, {"Data Source"});
    if (!fonte || fonte->Valor.trimmed().isEmpty()) {
        quadrel::MostraErro("TR_menu", quadrel::kErroSemConexao,
                            CarregaResStringParam(quadrel::kTextoChaveAusente, QStringList{ini}));
        return {};
    }
    GDataBase gerador(QStringLiteral("RELATORIOS"));
    gerador.SetStringConnection(texto);
    const QString caminho = gerador.CaminhoArquivo();
    if (!QFileInfo(caminho).isFile()) {
        quadrel::MostraErro("TR_menu", quadrel::kErroBancoAusente,
                            CarregaResStringParam(quadrel::kTextoBancoAusente, QStringList{caminho}));
        return {};
    }
    return caminho;
}

} // namespace

bool Quadrel::PastaTemRelatorio(const ArvoreRelatorios& arvore, const QString& pasta) {
    return arvore.comRelatorio.contains(pasta);
}

bool Quadrel::MontaArvoreMenu(QMenu& menu, QSqlDatabase& banco, const QString& grupo,
                              const QString& permitidos, int numero) {
    std::shared_ptr<const ArvoreRelatorios> arvore;
    try {
        arvore = std::make_shared<const ArvoreRelatorios>(
            LeArvoreRelatorios(banco, quadrel::GrupoOuDoUsuario(grupo), permitidos));
    } catch (const GErro& e) {
        quadrel::MostraErro("MontaArvoreMenu", e.Numero(), e.Descricao());
        return false;
    }
    PoeEntradas(menu, arvore, EntradasDaPasta(*arvore, arvore->raizes, {}, numero), numero);
    if (!menu.isEmpty()) menu.addSeparator();
    menu.addAction(CarregaResString(quadrel::kTextoSair));
    return true;
}

void Quadrel::DestroiMenus() {
    // A submenu goes with the menu above it: the guard then reads null.
    for (const QPointer<QMenu>& m : std::as_const(MenusFeitos()))
        delete m.data();
    MenusFeitos().clear();
}

void Quadrel::TR_menu(const QString& grupo, const QString& permitidos, int numero) {
    const QString caminho = ArquivoDoGerador();
    if (caminho.isEmpty()) return;
    QVariantList escolha;
    try {
        BancoRelatorios banco(caminho);
        auto* menu = new QMenu(ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr);
        MenusFeitos() << menu;
        if (MontaArvoreMenu(*menu, banco.Conexao(), grupo, permitidos, numero))
            if (QAction* a = menu->exec(QCursor::pos())) escolha = a->data().toList();
    } catch (const GErro& e) {
        quadrel::MostraErro("TR_menu", e.Numero(), e.Descricao());
    }
    if (escolha.size() == 2)
        TR_Relatorio(escolha.at(0).toString(), grupo, escolha.at(1).toInt(), QString(), QString(), QString());
    DestroiMenus();
}

} // namespace zorv
