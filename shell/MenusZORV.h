#pragma once
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

#include "Comandos.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zorv {

// What a menu entry does.
enum class AcaoMenu {
    Nenhuma,     // separators and sub-menus
    Comando,     // one of the toolbar's commands (the entry shares its action)
    Registro,    // opener R of the form named
    Relatorio,   // opener P
    Ferramenta,  // opener T
    Modal,       // a modal dialog
    Tarefa,      // job J
    Rotina,      // a registered routine with the entry's arguments
    PanoFundo,   // DefinePanoFundo(arg1, arg2)
    Barra,       // toolbar toggle
    Ajuda,       // tooltip toggle
    Arranjo,     // window arrangement with the code arg1
    ConfImpressora,
};

// An argument that stands for the logged user's group, put in when the entry runs.
constexpr const char* kArgGrupo = "\x01g_grupo";

// One row of the menu tree: level 1 is a top-level menu, 2 its entry, 3 an entry of a
// sub-menu (the level-2 row before it). A caption "-" is a separator.
struct ItemMenu {
    int nivel;
    const char* nome;
    const char* caption;
    int tagId; // 0: no tag
    const char* atalho;
    AcaoMenu acao;
    const char* alvo; // form or routine name
    int comando;      // for AcaoMenu::Comando
    QVariantList argumentos;

    // "id|level" of the menu rights; empty without an id.
    QString Tag() const;
};

// The main window's menu tree, in order.
const std::vector<ItemMenu>& TabelaMenus();
// The operator pop-up's entries.
const QStringList& OperadoresMenu();

// Builds the tree into the bar. Command entries take the given actions; every other entry
// gets a new action, named after its row, whose trigger calls `aciona` with the row. Each
// action (and each sub-menu's) carries the row's tag in its "Tag" property and its name as
// object name. Returns the actions by name.
QHash<QString, QAction*> ConstroiMenus(QMenuBar* barra, const PorComando<QAction*>& comandos,
                                       const std::function<void(const ItemMenu&)>& aciona);

// The pop-up menus "PropGrades" and "MOper" (no tags).
QMenu* CriaMenuPropGrades(QWidget* parent);
QMenu* CriaMenuOperadores(QWidget* parent);

} // namespace zorv
