/*
 * Reads and writes the program's settings in the INI file named by ctx().g_ini, each key carrying
 * its section kind, name, default and, for numbers, bounds. Text reads fall back to the key's
 * default when the stored value is empty. Numeric reads take the default as an integer and clamp
 * the result to the key's range.
 */
#include "Configuracoes.h"

#include "Contexto.h"
#include "Ini.h"

namespace zorv {

// The station's section is its name followed by "Geral" (station X reads "XGeral"); Geral falls
// through to the shared return.
QString ChaveConfiguracao::NomeSecao() const {
    switch (secao) {
    case Estacao:
        return ctx().g_estacao + QStringLiteral("Geral");
    case Opcoes:
        return QStringLiteral("Opcoes");
    case Geral:
        break;
    }
    return QStringLiteral("Geral");
}

namespace config {
using C = ChaveConfiguracao;
const C NomeDados{C::Estacao, "Nome de DADOS", ""};
const C TipoDados{C::Estacao, "Tipo de DADOS", "-1", true};
const C DiretorioDados{C::Estacao, "Diretório de DADOS", ""};
const C ServidorDados{C::Estacao, "Server de DADOS", ""};
const C UsuarioDados{C::Estacao, "Usuário de DADOS", ""};
const C TrustedDados{C::Estacao, "Trusted Connection de DADOS", "0", true};
const C SenhaDados{C::Estacao, "Senha de DADOS", ""};
const C ProviderDados{C::Estacao, "Provider de DADOS", ""};
const C DriverDados{C::Estacao, "Driver de DADOS", ""};
const C StringConnectionDados{C::Estacao, "String Connection de DADOS", ""};
const C DiretorioConsultas{C::Estacao, "Diretório das consultas", ""};
const C BarraFerramentas{C::Estacao, "Barra ferramentas", "-1", true};
const C AjudaAtiva{C::Estacao, "Ajuda ativa", "-1", true};
const C SeparadorDecimal{C::Geral, "Separador decimal", ""};
const C SenhaPadraoBanco{C::Geral, "Senha padrão do banco", ""};
const C NotificarErros{C::Geral, "Notificar erros para", ""};
const C ServicoBackup{C::Geral, "Serviço de backup", ""};
const C SenhaInicialSupervisor{C::Opcoes, "Senha inicial do supervisor", "KEWI"};
// A stored 0 reads as 1 and 5000 as 3600.
const C TempoRefresh{C::Opcoes, "Tempo refresh", "25", true, 1, 3600};
const C EstadoJanela{C::Opcoes, "WindowState", "0", true, 0, 2};
} // namespace config

QString LeConfiguracao(const ChaveConfiguracao& chave) {
    // A numeric key read as text comes back clamped, so TempoRefresh stored as 5000 returns
    // "3600".
    if (chave.numero) return QString::number(LeConfiguracaoNumero(chave));
    const QString valor = LeIni(chave.NomeSecao(), chave.Nome(), ctx().g_ini);
    return valor.isEmpty() ? QString::fromUtf8(chave.padrao) : valor;
}

int LeConfiguracaoNumero(const ChaveConfiguracao& chave) {
    // The default text becomes the fallback integer when the key is missing.
    const int padrao = QString::fromUtf8(chave.padrao).toInt();
    const int lido = LeIniInteiro(chave.NomeSecao(), chave.Nome(), padrao, ctx().g_ini).toInt();
    return qBound(chave.minimo, lido, chave.maximo);
}

bool GravaConfiguracao(const ChaveConfiguracao& chave, const QString& valor) {
    return GravaIni(chave.NomeSecao(), chave.Nome(), valor, ctx().g_ini);
}

bool GravaConfiguracaoNumero(const ChaveConfiguracao& chave, int valor) {
    // Values of zero or more are written after a blank (25 as " 25"), negative ones as they are
    // (-1 as "-1").
    return GravaConfiguracao(chave, valor < 0 ? QString::number(valor) : QLatin1Char(' ') + QString::number(valor));
}

} // namespace zorv
