#pragma once
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ConfiguracaoBanco.h"
#include "GConnection.h"
#include "GRecordSet.h"
#include "InstanciaUnica.h"
#include "Permissoes.h"

namespace zorv {

class mdiZORV;

// The state of one run of the program that start-up sets and the shell reads; the values the
// libraries need live in ctx().
struct Sessao {
    QString g_section = QStringLiteral("ZORV");
    QString g_nome_sistema; // program title (1020): caption of the main window and the settings dialog
    QString g_projeto;      // project word of the menu rights rows (1025)
    QString g_arq_consultas; // stored-queries folder + "ZORV VIEW.INI"
    QString DiretorioConsultas; // what the queries-folder dialog chose, with its final "/"
    int g_barra = -1;
    std::array<QString, 14> g_funcoes_sql;
    bool g_tem_impressora = false;
    QString g_usuario, g_senha, g_grupo, g_obs;
    double g_id_sessao = 0;

    ConfiguracaoBanco Banco;
    GConnection Conexao;
    std::unique_ptr<GRecordSet> g_sequencial, g_parametros, g_grupos, g_usuarios, g_tabelas;

    std::unique_ptr<InstanciaUnica> Instancia;
    QPointer<mdiZORV> Principal;
    int AtivacoesPedidas = 0; // later starts that asked this one to come forward
    // Applies the logged group's rights (menus, browse window) after a login.
    std::function<void()> AplicaPermissoesMenu = AplicaDireitosLogin;
    // The next change of a bound field starts an edit: set when a form enters state 1 or
    // after a move; cleared by that change, by save, insert and delete.
    bool g_inicia_alteracao = false;
};

Sessao& sessao();

// Ends the run's state: main window, database, single-instance lock (tests start again).
void FinalizaSessao();

// A new run identifier: random in [0, 10^10), from the system's generator.
double NovoIdSessao();

// Whether a printer is usable; tests put their own probe in place (null restores the system's).
using SondaImpressora = std::function<bool()>;
void DefineSondaImpressora(SondaImpressora sonda);
bool ProbeImpressora();

} // namespace zorv
