#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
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

// A folder's submenu is filled only when it is about to show: the pop-up costs what the person
// opens, however deep the generator's folders go, and nothing walks them by recursion.
void PoePastas(QMenu& menu, const std::shared_ptr<const ArvoreRelatorios>& arvore, const QStringList& ids,
               int numero) {
    for (const QString& id : ids) {
        if (!Quadrel::PastaTemRelatorio(*arvore, id)) continue;
        QMenu* sub = menu.addMenu(TextoDeMenu(arvore->pastas.value(id).nome));
        MenusFeitos() << sub;
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, arvore, id, numero] {
            if (!sub->isEmpty()) return;
            const ArvoreRelatorios::Pasta pasta = arvore->pastas.value(id);
            PoePastas(*sub, arvore, pasta.filhas, numero);
            for (const ArvoreRelatorios::Relatorio& r : pasta.relatorios)
                sub->addAction(TextoDeMenu(r.nome))->setData(QVariantList{r.id, numero});
        });
    }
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
    PoePastas(menu, arvore, arvore->raizes, numero);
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
