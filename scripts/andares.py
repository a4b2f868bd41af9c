#!/usr/bin/python3
"""Lists the includes that reach a library built later than the one including it.

Each folder with a zorv_library() is one floor; the floors stand in the order CMake meets them
(the top CMakeLists.txt, following add_subdirectory and its foreach list). A library may link, and
its sources include headers of, its own floor and those below; anything else is printed, one line
per link or include, as "from-floor -> to-floor: file: header" (or ": links target"). Tests (tests/ folders) are checked too when
--testes is given: a test may use testsupport/ and its own library's test folder.
Exit status 1 when something crosses upward.
"""
import os
import re
import sys

RAIZ = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else
                       os.path.join(os.path.dirname(__file__), ".."))
COM_TESTES = "--testes" in sys.argv


def comandos(texto):
    """The CMake commands of a file in order, as (name, arguments) with comments dropped."""
    texto = re.sub(r"#[^\n]*", "", texto)
    return [(m.group(1).lower(), m.group(2).split())
            for m in re.finditer(r"([A-Za-z_]\w*)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)", texto)]


def andares(pasta, saida):
    arquivo = os.path.join(pasta, "CMakeLists.txt")
    if not os.path.exists(arquivo):
        return
    cmds = comandos(open(arquivo, encoding="utf-8").read())
    lista = []
    pulando = 0  # inside if(ZORV_FUZZ): the fuzzers' build, which stops there
    for nome, args in cmds:
        if pulando:
            pulando += {"if": 1, "endif": -1}.get(nome, 0)
            continue
        if nome == "if" and args == ["ZORV_FUZZ"]:
            pulando = 1
        elif nome == "foreach" and args:
            lista = args[1:]
        elif nome == "add_subdirectory" and args:
            alvo = args[0]
            filhos = lista if "${" in alvo else [alvo]
            for f in filhos:
                andares(os.path.normpath(os.path.join(pasta, f)), saida)
        elif nome == "zorv_library" and pasta not in saida:
            saida.append(pasta)
            alvo_de[args[0]] = pasta
            ligacoes.setdefault(pasta, []).extend(a for a in args[1:] if a != "DEPENDS")
        elif nome == "target_link_libraries" and args and args[0] in alvo_de:
            ligacoes[alvo_de[args[0]]].extend(args[1:])


alvo_de = {}    # library target -> its folder
ligacoes = {}   # library folder -> the targets it links


ordem = []
andares(RAIZ, ordem)
altura = {p: i for i, p in enumerate(ordem)}


def andar_de(caminho):
    """The library folder a file belongs to: its own folder, or the one above its tests/ folder."""
    pasta = os.path.dirname(caminho)
    while pasta.startswith(RAIZ) and pasta not in altura:
        pasta = os.path.dirname(pasta)
    return pasta if pasta in altura else None


cabecalhos = {}
for pasta in ordem:
    for nome in os.listdir(pasta):
        if nome.endswith(".h"):
            cabecalhos.setdefault(nome, pasta)

rel = lambda p: os.path.relpath(p, RAIZ) + "/"
cruzamentos = 0
for pasta in ordem:
    for alvo in ligacoes.get(pasta, []):
        dono = alvo_de.get(alvo)
        if dono is not None and altura[dono] > altura[pasta]:
            cruzamentos += 1
            print(f"{rel(pasta)} -> {rel(dono)}: links {alvo}")
for pasta in ordem:
    fontes = [os.path.join(pasta, n) for n in sorted(os.listdir(pasta)) if n.endswith((".cpp", ".h"))]
    if COM_TESTES and os.path.isdir(os.path.join(pasta, "tests")):
        t = os.path.join(pasta, "tests")
        fontes += [os.path.join(t, n) for n in sorted(os.listdir(t)) if n.endswith((".cpp", ".h"))]
    for fonte in fontes:
        for linha in open(fonte, encoding="utf-8", errors="replace"):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', linha)
            if not m:
                continue
            nome = os.path.basename(m.group(1))
            if os.path.exists(os.path.join(os.path.dirname(fonte), m.group(1))):
                continue
            dono = cabecalhos.get(nome)
            if dono is None or altura[dono] <= altura[pasta]:
                continue
            cruzamentos += 1
            print(f"{rel(pasta)} -> {rel(dono)}: {os.path.relpath(fonte, RAIZ)}: {m.group(1)}")

if "--ordem" in sys.argv:
    print("\n".join(rel(p) for p in ordem), file=sys.stderr)
sys.exit(1 if cruzamentos else 0)
