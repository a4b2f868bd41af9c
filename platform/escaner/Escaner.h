#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace zorv {

// One scanner the system knows.
struct DispositivoEscaner {
    QString Nome; // the name the scanner is opened by
    QString Fabricante, Modelo, Tipo;
};

// Scanning through SANE: which scanners there are, which one is the source, and one page
// acquired from it into a picture or a file. The library is initialised on first use and
// released when the program ends; SANE_CONFIG_DIR decides which backends it loads.
class Escaner {
public:
    // The scanners found, listed once per run (listing may take seconds when network
    // backends look around); `atualiza` lists them again.
    static QList<DispositivoEscaner> Dispositivos(bool atualiza = false);
    // Scanning is offered only when there is at least one scanner.
    static bool Disponivel();
    // The source of the next scans: the chosen scanner, else the first one found.
    static QString Fonte();
    static void DefineFonte(const QString& nome);

    // An option every scan of the run sets before its own ones (a resolution chosen once).
    static void DefineOpcaoPadrao(const QString& nome, const QVariant& valor);

    // An option set by its SANE name before the page is scanned (text, whole number, true or
    // false, or a fractional number for fixed-point options). The mode is "Color" unless set.
    void DefineOpcao(const QString& nome, const QVariant& valor);

    // Scans one page from the source. A null picture on failure, with the reason in `erro`.
    QImage Adquire(QString* erro = nullptr);
    // Scans one page as the bytes of a bitmap (BMP) file, for the caller to write; empty on
    // failure, with the reason in `erro`.
    QByteArray AdquireBitmap(QString* erro = nullptr);

private:
    QList<QPair<QString, QVariant>> opcoes_;
};

} // namespace zorv
