/*
 * Check digits for CPF and CNPJ share one cleaning step and one modulo-11 rule. The file also
 * holds the resource-backed UF list check and a table-driven CRC-32. CpfValido gets both digits
 * from DigitoCpf, calling it a second time with the first digit appended. CnpjValido does the same
 * with fixed weight strings.
 */
#include "Digitos.h"

#include "Recursos.h"
#include "Textos.h"
#include "Win1252.h"

namespace zorv {
namespace {

QString Limpa(const QString& texto) {
    QString s = RetiraCaracteres(texto, QStringLiteral("./-,:"), -1);
    qsizetype fim = s.size();
    while (fim > 0 && s.at(fim - 1) == QLatin1Char(' '))
        --fim;
    s.truncate(fim);
    return s;
}

int ValorDigito(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// A remainder of 0 or 1 gives "0", any other r gives 11 - r. A sum of 100 leaves 1 and gives "0";
// a sum of 105 leaves 6 and gives "5".
QChar DigitoDoResto(int soma) {
    const int r = soma % 11;
    return QChar('0' + (r < 2 ? 0 : 11 - r));
}

QChar DigitoCnpj(const QString& base, const char* pesos) {
    int soma = 0;
    // Each character of pesos is one decimal weight, so base may be no longer than pesos (12
    // weights, then 13).
    for (qsizetype i = 0; i < base.size(); ++i)
        soma += ValorDigito(base.at(i)) * (pesos[i] - '0');
    return DigitoDoResto(soma);
}

} // namespace

QString DigitoCpf(const QString& digitos) {
    const QString s = Limpa(digitos);
    if (s.isEmpty()) return {};
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        soma += ValorDigito(s.at(i)) * peso++;
    return QString(DigitoDoResto(soma));
}

bool CpfValido(const QString& cpf) {
    const QString s = Limpa(cpf);
    if (s.isEmpty()) return true;
    // Fewer than three characters leave no base in front of the two check digits.
    if (s.size() < 3) return false;
    const QString base = s.left(s.size() - 2);
    const QString d1 = DigitoCpf(base);
    const QString d2 = DigitoCpf(base + d1);
    return s.right(2) == d1 + d2;
}

bool CnpjValido(const QString& cnpj) {
    const QString s = Limpa(cnpj);
    if (s.isEmpty()) return true;
    if (s.size() != 14) return false;
    const QString base = s.left(12);
    const QChar d1 = DigitoCnpj(base, "543298765432");
    const QChar d2 = DigitoCnpj(base + d1, "6543298765432");
    return s.at(12) == d1 && s.at(13) == d2;
}

bool UfValida(const QString& uf) {
    // Bars at both ends let the first and last entries match as well, and only a whole entry
    // matches, never part of one.
    const QString lista = QLatin1Char('|') + CarregaResString(1160) + QLatin1Char('|');
    return lista.contains(QLatin1Char('|') + uf.toUpper() + QLatin1Char('|'));
}

qint32 GeraTabelaCRC32(quint32 polinomio, qint32 inicial, TabelaCRC32& tabela) {
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int j = 0; j < 8; ++j)
            c = (c & 1) ? (c >> 1) ^ polinomio : c >> 1;
        tabela[i] = c;
    }
    return inicial;
}

qint32 CalculaCRC32(const QString& texto) {
    TabelaCRC32 tabela;
    // The table builder returns -1 unchanged, so the register starts with every bit set and is
    // complemented on return.
    auto crc = static_cast<quint32>(GeraTabelaCRC32(0xEDB88320u, -1, tabela));
    for (char b : ParaWin1252(texto))
        crc = (crc >> 8) ^ tabela[(crc ^ static_cast<unsigned char>(b)) & 0xFF];
    return static_cast<qint32>(~crc);
}

} // namespace zorv
