#pragma once
#include <QString>
#include <climits>

namespace zorv {

// One key of ZORV.INI as the program reads it: where it lives, its default and, for a
// number, its bounds. Every key is declared once below and read through LeConfiguracao.
struct ChaveConfiguracao {
    enum Secao { Estacao, Geral, Opcoes };
    Secao secao;         // Estacao: the workstation's "Geral" section (g_estacao + "Geral")
    const char* chave;   // UTF-8
    const char* padrao;  // what a missing key reads as
    bool numero = false; // read as the profile reads an integer
    int minimo = INT_MIN;
    int maximo = INT_MAX;

    QString NomeSecao() const;
    QString Nome() const { return QString::fromUtf8(chave); }
};

namespace config {
// The application database's settings (the database key name "DADOS" after each prefix).
extern const ChaveConfiguracao NomeDados;
extern const ChaveConfiguracao TipoDados;
extern const ChaveConfiguracao DiretorioDados;
extern const ChaveConfiguracao ServidorDados;
extern const ChaveConfiguracao UsuarioDados;
extern const ChaveConfiguracao TrustedDados;
extern const ChaveConfiguracao SenhaDados;
extern const ChaveConfiguracao ProviderDados;
extern const ChaveConfiguracao DriverDados;
extern const ChaveConfiguracao StringConnectionDados;
// The workstation's other keys.
extern const ChaveConfiguracao DiretorioConsultas;
extern const ChaveConfiguracao BarraFerramentas;
extern const ChaveConfiguracao AjudaAtiva;
// Program-wide keys.
extern const ChaveConfiguracao SeparadorDecimal;
extern const ChaveConfiguracao SenhaPadraoBanco;
extern const ChaveConfiguracao NotificarErros;
extern const ChaveConfiguracao ServicoBackup; // the full path of the backup job file
extern const ChaveConfiguracao SenhaInicialSupervisor;
extern const ChaveConfiguracao TempoRefresh;
extern const ChaveConfiguracao EstadoJanela;
} // namespace config

// The key's value from ctx().g_ini: a text trimmed, the default when it is missing or empty; a
// number read as the profile reads it (the default when missing or empty) and brought
// within its bounds.
QString LeConfiguracao(const ChaveConfiguracao& chave);
int LeConfiguracaoNumero(const ChaveConfiguracao& chave);
// Writes the value under the key; false when ZORV.INI could not be written.
bool GravaConfiguracao(const ChaveConfiguracao& chave, const QString& valor);
// Writes a number in the platform's number-to-text form: a blank before non-negative numbers
// (" 0", " 2", "-1").
bool GravaConfiguracaoNumero(const ChaveConfiguracao& chave, int valor);

} // namespace zorv
