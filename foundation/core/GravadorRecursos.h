#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace zorv {

// Writes a resource file in the layout that the reader (Recursos.h) serves: the slot table
// built with the reader's hash and linear probing, then the data of each entry. Used by the
// build tool that makes ZORV.RES from resources/textos.txt and the pictures, and by tests
// that need small files. Every refusal raises GErro with the reason.
class GravadorRecursos {
public:
    // The resource key: four upper-case letters.
    explicit GravadorRecursos(const QString& chave);

    // A string; its number must be 0-999999 and not used yet, and every character must have
    // a Windows-1252 code.
    void AdicionaTexto(int numero, const QString& texto);
    // A picture file's bytes, stored under numero + 1000000.
    void AdicionaImagem(int numero, const QByteArray& dados);
    // Adds every "<number>.<ext>" file of a folder as picture <number>; hidden files are
    // skipped, any other name is refused.
    void AdicionaImagensDe(const QString& pasta);

    // The slot count N, slot 1 included. By default a prime comfortably above the entry count;
    // a fixed one (at least the entry count + 1) lets tests place entries where they want them.
    void DefineSlots(int n);
    int Slots() const;

    QByteArray Gera() const;
    void Grava(const QString& caminho) const;

    // The texts source: UTF-8, "<number><TAB><text>" a line, "#" comments and blank lines
    // skipped, "\n" (CR LF), "\t" and "\\" in a text, and the line "chave<TAB>XXXX".
    struct FonteTextos {
        QString chave;
        QMap<int, QString> textos;
    };
    static FonteTextos LeFonteTextos(const QByteArray& conteudo, const QString& nomeArquivo);
    static FonteTextos LeFonteTextos(const QString& caminho);

private:
    struct Entrada {
        int id;
        QByteArray dados;
    };
    void Adiciona(int id, QByteArray dados);

    QByteArray chave_;
    QList<Entrada> entradas_;
    int slots_ = 0;
};

} // namespace zorv
