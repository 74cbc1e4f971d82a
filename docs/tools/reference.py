#!/usr/bin/env python3
"""Writes the generated tables of docs/reference.md from the code.

  reference.py --source DIR --errors PROGRAM --library LIB --nm NM --doc FILE [--check]

The errors come from PROGRAM (error_table.cpp, linked with the library: the
error handler and the natives' exception table as they run) and from the
declaration of the error enum. The natives come from the JNI entry points
that LIB exports (read with NM), each found in the sources under jni/ for its
parameters, the C++ operations it calls and the Java exceptions it raises
itself; the controller command and the REST path of an operation come from
the request tables of the tests under robotplatforms/test: the platform
facades' operation tables (every facade operation with the request it must
send) and, for the operations of actions, the clients' command tables
reached through the implementation classes.

Each table is written between its markers in FILE, the text around them is
left as it is. With --check nothing is written: the script fails, showing
the difference, when FILE is not what it would write.
"""

import argparse
import difflib
import glob
import os
import re
import subprocess
import sys

JAVA_EXCEPTIONS = "com/brenwix/corvanta/exceptions/"


class Failure(Exception):
    pass


# ---- C++ source text ----------------------------------------------------------------


LITERALS = re.compile(
    r"//[^\n]*|/\*.*?\*/|(?<![\w])R\"([^(\s]*)\(.*?\)\1\"|\"(?:[^\"\\\n]|\\.)*\""
    r"|'(?:[^'\\\n]|\\.)*'", re.S)


def blank_literals(text):
    """The text with comments removed and the insides of string and character
    literals blanked, the same length, so that braces and parentheses can be
    counted."""

    def blank(m):
        piece = m.group(0)
        inside = re.sub(r"[^\n]", " ", piece)
        if piece.startswith("/"):
            return inside
        quote = '"' if piece[0] in 'R"' else "'"
        return quote + inside[1:-1] + quote if len(piece) > 1 else piece

    return LITERALS.sub(blank, text)


def matching(text, start):
    """The index just past the bracket that closes the one at `start`."""
    opening = text[start]
    closing = {"(": ")", "{": "}", "[": "]", "<": ">"}[opening]
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
    raise Failure("unbalanced %s at offset %d" % (opening, start))


def name_macros(text):
    """The macros of the form `#define M(x) prefix##x` that the text defines:
    [(M, prefix)] (the natives' names are sometimes made that way)."""
    return [(m.group(1), m.group(3)) for m in
            re.finditer(r"^#define\s+(\w+)\((\w+)\)\s+(\w+)##\2\s*$", text, re.M)]


def expand_name_macros(text, macros):
    """Replaces uses of the name macros by the name they make."""
    for macro, prefix in macros:
        text = re.sub(r"\b%s\((\w+)\)" % macro, lambda u: prefix + u.group(1), text)
    return text


def function_definitions(text):
    """(name, (start, end) of the parameters, (start, end) of the body) of
    every function defined in the text: a name and its parameters, then the
    body."""
    found = []
    pattern = re.compile(r"\b(\w+)\s*\(")
    for m in pattern.finditer(text):
        name = m.group(1)
        if name in ("if", "for", "while", "switch", "catch", "return", "sizeof", "defined"):
            continue
        open_paren = m.end() - 1
        try:
            close = matching(text, open_paren)
        except Failure:
            continue
        tail = re.match(r"\s*(const\s*)?(noexcept\s*)?(override\s*)?(->\s*[\w:<>,\s*&]+?)?\s*\{", text[close:])
        if not tail:
            continue
        line_start = text.rfind("\n", 0, m.start()) + 1
        before = text[line_start : m.start()]
        # A definition starts its line or follows its type; a call inside a
        # body is indented and preceded by an expression.
        if before.startswith((" ", "\t")) and not re.match(r"^\s*(extern|static|inline|template)", before):
            continue
        brace = close + tail.end() - 1
        end = matching(text, brace)
        found.append((name, (open_paren + 1, close - 1), (brace, end)))
    return found


class Sources:
    """The natives' sources (jni/, without its tests) and what they define."""

    def __init__(self, root):
        self.root = root
        self.natives = {}
        self.helpers = {}
        texts = []
        for path in sorted(glob.glob(os.path.join(root, "jni", "**", "*.*"), recursive=True)):
            rel = os.path.relpath(path, root)
            if "/test/" in "/" + rel or not rel.endswith((".cpp", ".h")):
                continue
            with open(path, encoding="utf-8") as f:
                texts.append((rel, f.read()))
        # A name macro is defined in a header and used by the sources that
        # include it.
        macros = [macro for _, text in texts for macro in name_macros(text)]
        for rel, text in texts:
            raw = expand_name_macros(text, macros)
            blank = blank_literals(raw)
            for name, params, body in function_definitions(blank):
                if name.startswith("Java_"):
                    self.natives[name] = (rel, raw[params[0] : params[1]], blank[body[0] : body[1]])
                else:
                    self.helpers.setdefault(name, []).append((rel, blank[body[0] : body[1]]))

    def expanded(self, name, same_file=False):
        """The native's body and, recursively, the bodies of the natives'
        own functions it calls (only those of its own file when asked)."""
        rel = self.natives[name][0]
        seen = set()
        parts = []
        todo = [self.natives[name][2]]
        while todo:
            body = todo.pop()
            parts.append(body)
            for m in re.finditer(r"\b(\w+)\s*[<(]", body):
                callee = m.group(1)
                if callee in self.helpers and callee not in seen:
                    seen.add(callee)
                    todo.extend(b for f, b in self.helpers[callee] if not same_file or f == rel)
        return "\n".join(parts)


def declared_classes(root):
    """Names of the classes declared by the robot libraries (framework/ and
    robotplatforms/, without their tests and the system framework's
    utilities)."""
    names = set()
    for path in glob.glob(os.path.join(root, "framework", "**", "*.h"), recursive=True) + glob.glob(
        os.path.join(root, "robotplatforms", "**", "*.h"), recursive=True
    ):
        if "/test/" in path or os.sep + os.path.join("framework", "src", "system") in path:
            continue
        with open(path, encoding="utf-8") as f:
            names.update(re.findall(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$", f.read(), re.M))
    return names


# ---- JNI names ------------------------------------------------------------------------

JAVA_TYPES = {"Z": "boolean", "B": "byte", "C": "char", "S": "short", "I": "int", "J": "long",
              "F": "float", "D": "double", "V": "void"}

JNI_PARAMETER_TYPES = {"jboolean": "boolean", "jbyte": "byte", "jchar": "char", "jshort": "short",
                       "jint": "int", "jlong": "long", "jfloat": "float", "jdouble": "double",
                       "jstring": "String", "jbyteArray": "byte[]", "jintArray": "int[]",
                       "jfloatArray": "float[]", "jdoubleArray": "double[]",
                       "jlongArray": "long[]", "jbooleanArray": "boolean[]",
                       "jobjectArray": "Object[]", "jobject": "Object"}


def decode_jni(symbol):
    """(class with dots, method, argument signature or None) of a JNI name."""
    text = symbol[len("Java_"):]
    segments = [""]
    signature = None
    i = 0
    while i < len(text):
        c = text[i]
        if c == "_" and i + 1 < len(text) and text[i + 1] in "0123":
            escape = text[i + 1]
            if escape == "0":
                segments[-1] += chr(int(text[i + 2 : i + 6], 16))
                i += 6
                continue
            segments[-1] += {"1": "_", "2": ";", "3": "["}[escape]
            i += 2
        elif c == "_":
            if segments[-1] == "" and len(segments) > 1:
                segments.pop()
                signature = "".join(decode_rest(text[i + 1 :]))
                break
            segments.append("")
            i += 1
        else:
            segments[-1] += c
            i += 1
    return ".".join(segments[:-1]), segments[-1], signature


def decode_rest(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "_" and i + 1 < len(text) and text[i + 1] in "123":
            out.append({"1": "_", "2": ";", "3": "["}[text[i + 1]])
            i += 2
        elif text[i] == "_":
            out.append("/")
            i += 1
        else:
            out.append(text[i])
            i += 1
    return out


def java_types(signature):
    types = []
    i = 0
    while i < len(signature):
        dims = 0
        while signature[i] == "[":
            dims += 1
            i += 1
        if signature[i] == "L":
            end = signature.index(";", i)
            name = signature[i + 1 : end].split("/")[-1]
            i = end + 1
        else:
            name = JAVA_TYPES[signature[i]]
            i += 1
        types.append(name + "[]" * dims)
    return types


def parameters(params):
    """(JNI type, name) of the Java parameters: the JNIEnv and the object or
    class are left out; static when the second is a jclass."""
    pieces = [p.strip() for p in params.split(",")]
    static = len(pieces) > 1 and pieces[1].startswith("jclass")
    out = []
    for piece in pieces[2:]:
        m = re.match(r"(\w+)\s*(?:/\*\s*(\w+)\s*\*/|(\w+))?\s*$", piece)
        if m:
            out.append((m.group(1), m.group(3) or m.group(2) or ""))
        else:
            out.append((piece, ""))
    return static, out


def exported_natives(nm, library):
    result = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("%s failed on %s: %s" % (nm, library, result.stderr))
    names = re.findall(r"^[0-9a-fA-F]+ [A-Za-z] (Java_\S+)$", result.stdout, re.M)
    if not names:
        raise Failure("%s exports no JNI entry point" % library)
    return sorted(set(names))


# ---- The request tables ---------------------------------------------------------------

# The first parameter of a table row's call: which table and which side.
ROW_CALLERS = {"CorvantaCorePlatform": ("facade", "controller"),
               "CorvantaAgentPlatform": ("facade", "agent"),
               "Client": ("client", "controller"), "HttpsClient": ("client", "agent")}
FACADES = {"CorvantaCorePlatform": "controller", "CorvantaAgentPlatform": "agent"}


def request_tables(root):
    """{(table, side): {operation: set of requests}} from the table rows of
    the tests under robotplatforms/test: the facades' operation tables and
    the clients' command tables. Each row calls one operation in a lambda
    (`p.<operation>(...)`, `c.<operation>(...)`) beside the command
    (controller) or the method and path (agent) that it must send."""
    tables = {key: {} for key in set(ROW_CALLERS.values())}
    for path in sorted(glob.glob(os.path.join(root, "robotplatforms", "test", "*.cpp"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        blank = blank_literals(text)
        for m in re.finditer(r"\b(one|none|add|OperationCase|AgentCase)\s*([({])", blank):
            start = m.start(2)
            try:
                end = matching(blank, start)
            except Failure:
                continue
            row = blank[start:end]
            caller = re.search(r"\]\s*\(\s*(\w+)\s*&\s*(\w+)\b", row)
            if not caller or caller.group(1) not in ROW_CALLERS:
                continue
            table, side = ROW_CALLERS[caller.group(1)]
            operations = set(re.findall(r"\b%s\.(\w+)\s*\(" % caller.group(2), row))
            strings = row_strings(text, blank, start, end)
            requests = set()
            if m.group(1) == "OperationCase":
                requests.update(re.findall(r'Frame\{"([^"]+)"', text[start:end]))
            elif m.group(1) == "none":
                pass
            elif side == "controller" and len(strings) >= 2:
                requests.add(strings[1])
            elif side == "agent" and len(strings) >= 3:
                target = strings[2] if strings[2].startswith("/") else "/corvanta/" + strings[2]
                # An id taken from the arguments ends the path.
                requests.add("%s %s" % (strings[1], re.sub(r"/-?[1-9][0-9]*$", "/<id>", target)))
            for operation in operations:
                tables[(table, side)].setdefault(operation, set()).update(requests)
    for key, table in tables.items():
        if not table:
            raise Failure("no %s rows of the %s found under robotplatforms/test" % key[::-1])
    return tables


def row_strings(text, blank, start, end):
    """The string literals of a table row, outside the bodies of its
    lambdas, in order."""
    out = []
    i = start + 1
    while i < end:
        lam = re.compile(r"\]\s*\([^()]*\)\s*(?:->\s*[\w:<>]+\s*)?\{").match(blank, i)
        if blank[i] == "]" and lam:
            i = matching(blank, lam.end() - 1)
            continue
        if blank[i] == '"':
            close = blank.index('"', i + 1)
            out.append(text[i + 1 : close])
            i = close + 1
            continue
        i += 1
    return out


def generic_client_operations(root):
    """The client operations whose command is an argument of the caller's
    (their requests in the tables are samples)."""
    names = set()
    for path in glob.glob(os.path.join(root, "robotplatforms", "**", "corvanta_async_client.h"),
                          recursive=True):
        with open(path, encoding="utf-8") as f:
            names.update(re.findall(r"virtual void (async\w+)\([^;]*\bcommand\b", f.read()))
    return names


class Implementations:
    """The robot libraries' implementation classes: a handle class `C` of
    the natives' objects is served by the classes derived from `CImpl`;
    their definitions of an operation name the client operations it
    starts."""

    def __init__(self, root):
        self.parents = {}
        self.bodies = {}
        paths = []
        for area in ("framework", "robotplatforms"):
            paths += glob.glob(os.path.join(root, area, "**", "*.*"), recursive=True)
        for path in sorted(paths):
            if "/test/" in path or not path.endswith((".cpp", ".h")):
                continue
            with open(path, encoding="utf-8") as f:
                blank = blank_literals(f.read())
            for m in re.finditer(r"\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+)", blank):
                self.parents[m.group(1)] = m.group(2)
            for m in re.finditer(r"^[^\n;]*?\b(\w+)::(\w+)\s*\(", blank, re.M):
                self._definition(blank, m.group(1), m.group(2), m.end() - 1)
            # Operations defined in the class body.
            for m in re.finditer(r"\bclass\s+(\w+)\b[^;{]*\{", blank):
                body_end = matching(blank, m.end() - 1)
                for d in re.finditer(r"\b(\w+)\s*\(", blank[m.end() : body_end]):
                    self._definition(blank, m.group(1), d.group(1), m.end() + d.end() - 1)

    def _definition(self, blank, cls, name, open_paren):
        try:
            close = matching(blank, open_paren)
        except Failure:
            return
        tail = re.match(r"\s*(const\s*)?(override\s*)?(noexcept\s*)?\{", blank[close:])
        if tail:
            brace = close + tail.end() - 1
            self.bodies.setdefault((cls, name), []).append(blank[brace : matching(blank, brace)])

    def derived(self, base):
        out = []
        for cls in self.parents:
            c = cls
            while c in self.parents:
                c = self.parents[c]
                if c == base:
                    out.append(cls)
                    break
        return out

    def client_operations(self, handle_class, operation):
        """(client operations started, whether the operation may make a
        request): None for the second when no definition was found. The
        definitions are those of the classes derived from `<class>Impl`,
        or else of the class itself, with the class's own operations they
        call."""
        found = set()
        bodies = []
        for cls in self.derived(handle_class + "Impl") or [handle_class]:
            todo, seen = [operation], set()
            while todo:
                name = todo.pop()
                seen.add(name)
                for body in self.bodies.get((cls, name), []):
                    bodies.append(body)
                    todo.extend(c for c in re.findall(r"\b(\w+)\s*\(", body)
                                if (cls, c) in self.bodies and c not in seen)
        for body in bodies:
            found.update(re.findall(r"->\s*(async\w+)\s*\(", body))
        if not bodies:
            return found, None
        # A request goes out through the client, or through a provider the
        # class holds.
        sends = any(re.search(r"\b\w*(?:[Cc]lient|[Pp]rovider)\w*\s*->\s*\w+\s*\(", body)
                    for body in bodies)
        return found, bool(found) or sends


# ---- Errors ---------------------------------------------------------------------------


def java_name(path):
    if path.startswith(JAVA_EXCEPTIONS):
        return path[len(JAVA_EXCEPTIONS):]
    return path.replace("/", ".")


def error_names(root):
    """{value: name} of the enum class Error of the error category."""
    for path in glob.glob(os.path.join(root, "framework", "**", "*.h"), recursive=True):
        with open(path, encoding="utf-8") as f:
            m = re.search(r"enum class Error\b[^{]*\{([^}]*)\}", f.read())
        if m:
            return {int(v): n for n, v in re.findall(r"(\w+)\s*=\s*(\d+)", m.group(1))}
    raise Failure("enum class Error not found under framework/")


def error_rows(program):
    result = subprocess.run([program], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("%s failed: %s" % (program, result.stderr))
    rows = {"code": [], "case": {}, "file": {}, "timeout": None}
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] == "timeout" and len(fields) == 2:
            rows["timeout"] = int(fields[1])
        elif fields[0] == "code" and len(fields) == 6:
            rows["code"].append(fields[1:])
        elif fields[0] in ("case", "file") and len(fields) == 6:
            rows[fields[0]][fields[1]] = fields[2:]
    if not rows["code"] or rows["timeout"] is None:
        raise Failure("%s printed no error table" % program)
    return rows


def quoted(text):
    """A text in quotes; a stand-in of the error table program (<...>)
    as plain words."""
    if text.startswith("<") and text.endswith(">"):
        return text[1:-1]
    return '"%s"' % text if text else ""


def errors_section(rows, names):
    seconds = rows["timeout"] / 1000.0
    out = ["| value | `corvanta::Error` | C++ exception | its message | Java exception | Java text |",
           "|---|---|---|---|---|---|"]
    for value, cxx, message, java, text in rows["code"]:
        name = "any other value" if value == "other" else "`%s`" % names.get(int(value), "?")
        value = "" if value == "other" else value
        out.append("| %s | %s | `%s` | %s | `%s` | %s |"
                   % (value, name, cxx, quoted(message), java_name(java), quoted(text)))
    out.append("")
    out.append("Failures that are not a value of the category:")
    out.append("")
    out.append("| failure | C++ exception | its message | Java exception | Java text |")
    out.append("|---|---|---|---|---|")
    labels = [
        ("wait", "no answer within %g s (the wait of every request)" % seconds),
        ("reset", "connection reset or aborted (a system error code)"),
        ("refused", "any other system or network error code, e.g. connection refused"),
        ("reply", "a reply that carries an error object"),
        ("standard", "any other `std::exception` (argument conversions included)"),
        ("unknown", "an exception that is not a `std::exception`"),
    ]
    for key, label in labels:
        cxx, message, java, text = rows["case"][key]
        if key == "refused":
            message = "the error code's own text (here %s)" % quoted(message)
        elif key == "standard":
            cxx = "std::exception"
        elif key == "unknown":
            cxx, message = "(any other)", ""
        out.append("| %s | `%s` | %s | `%s` | %s |" % (
            label, cxx, message if key == "refused" else quoted(message), java_name(java),
            quoted(text)))
    out.append("")
    out.append("The composite-map file natives (`CompositeMapHelper.loadFile`, `saveFile`) have a "
               "table of their own:")
    out.append("")
    out.append("| failure | Java exception | Java text |")
    out.append("|---|---|---|")
    cxx, message, java, text = rows["file"]["standard"]
    out.append("| a `std::exception` | `%s` | %s |" % (java_name(java), quoted(text)))
    cxx, message, java, text = rows["file"]["unknown"]
    out.append("| any other exception | `%s` | %s |" % (java_name(java), quoted(text)))
    return "\n".join(out)


# ---- Natives --------------------------------------------------------------------------


def natives_section(root, sources, library_natives, cxx_to_java):
    tables = request_tables(root)
    implementations = Implementations(root)
    generic = generic_client_operations(root)
    classes = declared_classes(root)
    missing = [n for n in library_natives if n not in sources.natives]
    if missing:
        raise Failure("exported natives not found under jni/: %s" % ", ".join(missing))
    by_class = {}
    for symbol in library_natives:
        java_class, method, signature = decode_jni(symbol)
        by_class.setdefault(java_class, []).append((method, signature, symbol))

    out = []
    for java_class in sorted(by_class):
        out.append("### `%s`" % java_class)
        out.append("")
        out.append("| Java method | C++ operation | controller command | agent request | raises |")
        out.append("|---|---|---|---|---|")
        for method, signature, symbol in sorted(by_class[java_class]):
            rel, params, _ = sources.natives[symbol]
            body = sources.expanded(symbol)
            static, args = parameters(params)
            if signature is not None:
                types = java_types(signature)
                shown = ["%s %s" % (t, a[1]) for t, a in zip(types, args)]
            else:
                shown = [a[1] for a in args]
            java = "%s%s(%s)" % ("static " if static else "", method, ", ".join(shown))

            operations = cxx_operations(sources, symbol, classes)
            controller, agent, may_send = requests_of(operations, tables, implementations, generic)
            raised = raises(body, may_send, cxx_to_java)
            out.append("| `%s` | %s | %s | %s | %s |" % (
                java, ", ".join("`%s::%s`" % o for o in operations) or "",
                ", ".join("`%s`" % c for c in sorted(controller)) or "",
                ", ".join("`%s`" % c for c in sorted(agent)) or "",
                ", ".join(raised)))
        out.append("")
    return "\n".join(out).rstrip()


def cxx_operations(sources, symbol, classes):
    """The C++ operations a native calls: on the platform facades, or on the
    object of another class of the robot libraries that it holds or makes.
    [(class, operation)]."""
    body = sources.expanded(symbol)
    operations = []

    def add(cls, op):
        if (cls, op) not in operations:
            operations.append((cls, op))

    # The facades: the parameter of the dispatch's lambda (`auto&` for the
    # facade the flag names, or a facade's own type), or the pair's member.
    generic = set(re.findall(r"\bauto\s*&\s*(\w+)\s*\)", body))
    typed = {m.group(2): m.group(1) for m in
             re.finditer(r"\b(%s)\s*&\s*(\w+)\s*\)" % "|".join(FACADES), body)}
    targets = []
    if re.search(r"\bwithPlatform\b", body) or "withControllerPlatform" in body:
        targets.append("CorvantaCorePlatform")
    if re.search(r"\bwithPlatform\b", body) or "withAgentPlatform" in body:
        targets.append("CorvantaAgentPlatform")
    for m in re.finditer(r"\b(\w+)\.(\w+)\s*\(", body):
        if m.group(1) in typed:
            add(typed[m.group(1)], m.group(2))
        elif m.group(1) in generic:
            for facade in targets:
                add(facade, m.group(2))
    # The pair's member, in the container or in the native's own copy.
    for m in re.finditer(r"(?:(?:\.|->)value\.|->)(controller|agent)\.(\w+)\s*\(", body):
        add("CorvantaCorePlatform" if m.group(1) == "controller" else "CorvantaAgentPlatform",
            m.group(2))
    if operations:
        return operations
    # The other classes: in the native and its own file's helpers, the calls
    # on a variable or parameter of a robot class, on the value of a
    # container of one, and the robot classes' static operations.
    own = sources.expanded(symbol, same_file=True)
    variables = {}
    for m in re.finditer(r"(?:\w+::)*(\w+)\s*[*&]?\s+(\w+)\s*(?:=|;|\)|\()", own):
        if m.group(1) in classes:
            variables[m.group(2)] = m.group(1)
    # A native's own copy of what an object holds: an optional handle, or a
    # shared pointer to the object.
    for m in re.finditer(r"(?:std|boost)::(?:optional|shared_ptr)\s*<\s*(?:\w+::)*(\w+)\s*>"
                         r"\s*[*&]?\s*(\w+)\s*(?:=|;|\)|\()", own):
        if m.group(1) in classes:
            variables[m.group(2)] = m.group(1)
    containers = {m.group(2): m.group(1) for m in re.finditer(
        r"ObjectContainer<(?:\w+::)*(\w+)\s*>\s*\*\s*(\w+)", own)}
    for m in re.finditer(r"\b(\w+)\s*(?:\.|->)\s*(?:value\s*\.\s*)?(\w+)\s*\(", own):
        via_container = "value" in m.group(0)
        cls = containers.get(m.group(1)) if via_container else variables.get(m.group(1))
        if cls and cls in classes and m.group(2) not in ("getImpl", "get", "reset", "release"):
            add(cls, m.group(2))
    for m in re.finditer(r"\b(\w+)::(\w+)\s*\(", own):
        if (m.group(1) in classes or m.group(1) in FACADES) and m.group(2)[0].islower():
            add(m.group(1), m.group(2))
    return operations


def requests_of(operations, tables, implementations, generic):
    """The controller commands and the agent requests of the operations,
    and whether the native may make a request: true when an operation sends
    one, or when nothing shows that it does not (a facade operation without
    rows, a class whose definitions are not found)."""
    sent = {"controller": set(), "agent": set()}
    may_send = False
    for cls, op in operations:
        if cls in FACADES:
            table = tables[("facade", FACADES[cls])]
            sent[FACADES[cls]].update(table.get(op, set()))
            may_send = may_send or op not in table or bool(table[op])
            continue
        client_ops, sends = implementations.client_operations(cls, op)
        may_send = may_send or sends is None or sends
        for client_op in client_ops:
            if client_op in generic:
                continue
            for side in sent:
                sent[side].update(tables[("client", side)].get(client_op, set()))
    return sent["controller"], sent["agent"], may_send


def raises(body, requests, cxx_to_java):
    out = []
    if "throwNullPointerException" in body or "requireArgument" in body:
        out.append("`NullPointerException`")
    for cls in re.findall(r"\bthrow\s+(?:\w+::)*(\w+Exception)\s*\(", body):
        java = cxx_to_java.get(cls)
        if java and "`%s`" % java not in out:
            out.append("`%s`" % java)
    if "runFileNative" in body:
        out.append("`CxxStdException`, `java.lang.Exception`")
    elif requests:
        out.append("request errors")
    elif "runNative" in body or "translateCurrentException" in body:
        out.append("`CxxStdException`")
    return out


# ---- The document ---------------------------------------------------------------------


def replace_between(text, name, content):
    begin = "<!-- generated: %s -->" % name
    end = "<!-- end of generated: %s -->" % name
    start = text.find(begin)
    stop = text.find(end)
    if start < 0 or stop < start:
        raise Failure("markers %r and %r not found in the document" % (begin, end))
    return text[: start + len(begin)] + "\n" + content + "\n" + text[stop:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--errors", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    try:
        rows = error_rows(args.errors)
        cxx_to_java = {cxx: java_name(java) for _, cxx, _, java, _ in rows["code"]}
        sources = Sources(args.source)
        natives = natives_section(args.source, sources, exported_natives(args.nm, args.library),
                                  cxx_to_java)
        with open(args.doc, encoding="utf-8") as f:
            current = f.read()
        wanted = replace_between(current, "errors", errors_section(rows, error_names(args.source)))
        wanted = replace_between(wanted, "natives", natives)
    except Failure as e:
        print("reference: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        if wanted != current:
            sys.stdout.writelines(difflib.unified_diff(
                current.splitlines(True), wanted.splitlines(True), args.doc, "generated"))
            print("reference: %s is stale; regenerate it with "
                  "`cmake --build <build dir> --target reference`" % args.doc, file=sys.stderr)
            return 1
        return 0
    if wanted != current:
        with open(args.doc, "w", encoding="utf-8") as f:
            f.write(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
