#pragma once
#include <QString>
#include <optional>

class QMenu;
class QSqlDatabase;
class QWindow;

namespace zorv {

struct ArvoreRelatorios;

// The bridge to the external report generator, the native library "Quadrel" found only by
// the dynamic loader's search (LD_LIBRARY_PATH, the system's library folders), never in a
// folder a user can write. Each wrapper points the library at the program's folder, calls its
// routine, and turns any failure (the library missing: error 53; a routine missing: 453; an
// error the routine answers) into one message box; the program goes on.
class Quadrel {
public:
    // The four the main window's menu reaches.
    static void TR_ConfiguraBaseDados(const QString& texto1, int numero, const QString& texto2);
    static void TR_CadastraModulos(const QString& modulos, int numero, const QString& texto);
    // An empty group is the logged user's.
    static void TR_AbreGerador(const QString& grupo, const QString& texto1, const QString& texto2,
                               qint32 numero);
    static void TR_ConfiguraModulos(const QString& grupo, const QString& texto1, const QString& texto2);

    static void TR_ImportaRelatorios(const QString& grupo, const QString& texto);
    static void TR_AcessoRelatorios(const QString& grupo, const QString& texto);
    // Without the folder call. The texts come back as the library left them.
    static void TR_EnCryptaString(QString& texto1, QString& texto2);

    // The filter made by TR_MontaFiltro and the command go to the library under the logged
    // user's group (whatever `grupo` says); the generator's module window then comes to the
    // front. A filter that cannot be made stops it before the library is called.
    static void TR_ExecutaModulos(const QString& comando, const QString& grupo, const QString& filtro,
                                  const QString& texto1, const QString& texto2);
    // Runs report `id` with the command "{id|code|parametro}", the code being 2, 6, 7 or 8 for
    // kinds 0 to 3; any other kind is refused with the message and nothing is sent.
    static void TR_Relatorio(const QString& id, const QString& grupo, int tipo, const QString& parametro,
                             const QString& texto1, const QString& texto2);

    // A filter without "{" comes back as it is. Each "{...}" in it becomes fields of the
    // record the main window's active form shows, each as "|name|value": "{*}" every field, a
    // comma list the fields named (blanks around names and empty names dropped, "{}" nothing).
    // Dates read dd/mm/yyyy, numbers with a decimal point, Null and binary values empty. A
    // name the record lacks (3265), a "{" never closed (5) or no record shown (3021): the
    // message, and nothing comes back.
    static std::optional<QString> TR_MontaFiltro(const QString& filtro);

    // The pop-up menu of the generator's reports the group may run (and, when `permitidos`
    // lists report ids between bars, only those), shown at the mouse over the main window;
    // the chosen report runs by TR_Relatorio with kind `numero`. The generator's database is
    // the file that the key "BANCO RELATORIOS" of section GERAL of Quadrel.ini (program
    // folder) names, opened read-only; anything missing shows one message.
    static void TR_menu(const QString& grupo, const QString& permitidos, int numero);
    // Fills `menu` with a submenu per folder that holds an allowed report (its subfolders
    // first, then its reports) and a closing "Sair"; each report's action carries its id and
    // `numero`; a submenu is filled when it first opens. Answers false after the message when
    // the tables cannot be read.
    static bool MontaArvoreMenu(QMenu& menu, QSqlDatabase& banco, const QString& grupo,
                                const QString& permitidos, int numero);
    // Whether the folder or one below it holds an allowed report, in a tree LeArvoreRelatorios read.
    static bool PastaTemRelatorio(const ArvoreRelatorios& arvore, const QString& pasta);
    // Deletes every menu MontaArvoreMenu made and forgets them.
    static void DestroiMenus();

    // The first top-level window whose caption equals `titulo` in upper case; null when none.
    static QWindow* ProcuraJanela(const QString& titulo);
};

} // namespace zorv
