#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

namespace zorv {

// Readers of the report language: the attribute string of one element call and the
// parameters of a document command. Both take texts that reports build from data (titles,
// paths), so they must accept any text.

// A number as the report language reads it: "." as the decimal point, reading up to the
// first character that cannot continue a number, "&H" hexadecimal with an optional trailing
// "&". A value beyond the double range raises GErro 6.
double NumeroRelatorio(const QString& texto);
// A number read with "," or "." as the decimal point (the L limit and the paper sizes).
double NumeroComVirgula(const QString& texto);
// A flag: on when the text is exactly "True" or its number is not 0.
bool FlagRelatorio(const QString& texto);
// A colour number as the 32 bits of a COLORREF (system colours keep their high bit).
quint32 CorRelatorio(const QString& texto);
// Whole numbers as the old runtime rounds them: halves to even, kept within 32 bits.
qint32 CLng(double valor);

// One BOX item as it stood when it was read: the element's colours and border width so far
// (-1: not given; a width of 0 draws no border), its numbers (x, y, width, height in mm) and whether JD came before it.
struct CaixaLida {
    qint64 corBorda = -1;
    qint64 corFundo = -1;
    int larguraBorda = -1;
    double x = 0, y = 0, largura = 0, altura = 0;
    bool alinhadaDireita = false;
};

struct AtributosElemento {
    bool vazio = true;
    // EXPORTA: the command text (word and parameters) and nothing else is read after it.
    bool temExporta = false;
    QString exporta;

    bool memo = false;

    bool temFig = false;
    QString figArquivo;
    double figLargura = 0, figAltura = 0;

    bool temLin = false;
    qint64 linCor = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    bool tem3D = false;
    double angulo = 0;
    qint64 corContorno = -1, corSombra = -1;
    int profundidade = -1;

    bool jd = false;
    bool temJC = false;
    double jc = 0;
    bool temJA = false;
    double ja = 0;
    bool temL = false;
    double l = 0;

    // BOX: the element's colours and border width after every item, and the last numbers.
    std::vector<CaixaLida> caixas;
    qint64 corBorda = -1, corFundo = -1;
    int larguraBorda = -1;
    bool temCaixa = false;
    double caixaX = 0, caixaY = 0, caixaLargura = 0, caixaAltura = 0;

    // The fourth number of the last LIN or BOX item (0 when it gave none).
    double quartoNumero = 0;

    // Font and colour of this element; unset members keep the output's.
    bool temFonte = false, temTamanho = false, temCharset = false, temPeso = false, temCor = false;
    QString fonte;
    double tamanho = 0;
    int charset = 0, peso = 0;
    quint32 cor = 0;
    int sublinhado = -1, riscado = -1, italico = -1, negrito = -1; // -1 unset, else 0/1
};

// Reads an attribute string item by item, left to right; keys not known are ignored and a
// later item of a key overrides an earlier one. Stops after an EXPORTA item.
AtributosElemento LeAtributos(const QString& atributos);

// A document command: its word and its known parameters in the order given, their values
// decoded (see ValorItemComando).
struct ComandoRelatorio {
    QString comando;
    QList<QPair<QString, QString>> parametros;
};
// Reads the text after "EXPORTA=": the command word before the first "/", then the
// "/"-separated parameters recognised by their leading name.
ComandoRelatorio LeComando(const QString& texto);

// Paths hold "/" and titles may hold "/" or "|", which separate command items: values are
// written with "%", "/" and "|" as %25, %2F and %7C, and read back by LeComando.
QString ValorItemComando(const QString& valor);
QString DecodificaItemComando(const QString& valor);
// "EXPORTA=" + the word + "/NAME=value" for each pair, every value written as above.
QString MontaComando(const QString& comando, const QList<QPair<QString, QString>>& parametros);

// A number inside an attribute or a command: "." for the decimals and up to 15 significant
// digits, no leading blank, no leading zero before the point.
QString NumeroLinguagem(double v);
// The rule element "LIN=B<cor>/x1/y1/x2/y2", black (colour 0) unless told.
QString AtributoRegua(double x1, double y1, double x2, double y2, quint32 cor = 0);

// PAPEL: height "*" width "*" orientation.
struct PapelRelatorio {
    double altura = 0, largura = 0;
    int orientacao = 1;
};
PapelRelatorio LePapel(const QString& valor);

} // namespace zorv
