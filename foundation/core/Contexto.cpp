/*
 * Holds the one process-wide Contexto, created on first use, and fills it in two steps.
 * IniciaContexto sets the paths, separators and workstation values from the arguments and
 * ZORV.INI. CarregaTextosContexto reads the resource texts later.
 */
#include "Contexto.h"

#include "Ambiente.h"
#include "ClausulasSQL.h"
#include "Configuracoes.h"
#include "Ini.h"
#include "Recursos.h"

namespace zorv {

Contexto& ctx() {
    static Contexto c;
    return c;
}

void IniciaContexto(const QStringList& argumentos) {
    Contexto& c = ctx();
    const QString casa = DiretorioCasa(argumentos);
    // Every path below is made by appending a name to g_dir_app, so it must end in exactly one
    // "/".
    c.g_dir_app = casa.endsWith(QLatin1Char('/')) ? casa : casa + QLatin1Char('/');
    c.g_ini = c.g_dir_app + QStringLiteral("ZORV.INI");

    const auto instalado = [&](const QString& nome) {
        const QString achado = LocalizaArquivoInstalado(casa, nome);
        return achado.isEmpty() ? c.g_dir_app + nome : achado;
    };
    c.ArquivoRecursos = instalado(QStringLiteral("ZORV.RES"));
    c.ArquivoEstrutura = instalado(QStringLiteral("ZORV.XML"));

    // LeConfiguracao reads the file named by g_ini, so this read must follow the line that sets
    // it.
    QString sep = LeConfiguracao(config::SeparadorDecimal);
    if (sep.size() != 1) sep = SeparadorDecimalRegional();
    if (sep.isEmpty()) sep = QStringLiteral(",");
    c.g_sep_decimal = sep;
    c.g_sep_list = sep == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    c.g_sep_campos = QString(3, QChar(0xA0));

    // Must come before the AjudaAtiva read, because workstation keys are looked up in the section
    // g_estacao + "Geral".
    c.g_estacao = NomeComputador() + QStringLiteral(" - ");
    c.g_ajuda_ativa = LeConfiguracaoNumero(config::AjudaAtiva) != 0;
    c.g_palavras_sql = PalavrasSQLPadrao();
}

void CarregaTextosContexto() {
    Contexto& c = ctx();
    c.g_titulo = CarregaResString(1040);
    c.g_chave_senha = CarregaResString(1026);
    c.g_notifica_nome = CarregaResString(1030);
    c.g_notifica_endereco = CarregaResString(1031);
}

} // namespace zorv
