//! The C++ compiler, its flags and the archiver, chosen from the environment
//! by the names and in the order the `cc` crate reads for a build for the
//! host, so that one setting serves this crate and every C or C++ build
//! beside it. A proc-macro always runs on the host, so `TARGET` is the
//! host's triple here, and the prefix is `HOST_`.

use std::env;
use std::ffi::{OsStr, OsString};
use std::fmt;
use std::path::Path;
use std::process::{Command, Stdio};

/// A program with the arguments it came with (`CXX="ccache g++"`) and what
/// chose it, for the messages: the variable to set to change it, and how.
pub struct Tool {
    program: OsString,
    args: Vec<OsString>,
    variable: String,
    origin: String,
}

impl Tool {
    /// The program with its own arguments, ready for more.
    pub fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        command
    }

    /// "`c++` (the default: ...)", "`ccache` (from CXX=ccache g++)".
    pub fn describe(&self) -> String {
        format!("`{}` ({})", self.program.to_string_lossy(), self.origin)
    }

    /// The variable that chose the tool, or that would have: the one to set.
    pub fn variable(&self) -> &str {
        &self.variable
    }
}

impl fmt::Display for Tool {
    fn fmt(&self, f: &mut fmt::Formatter) -> fmt::Result {
        write!(f, "{}", self.program.to_string_lossy())?;
        for arg in &self.args {
            write!(f, " {}", arg.to_string_lossy())?;
        }
        Ok(())
    }
}

/// The tool named by `base` (`CXX`, `AR`), or `default` when none of its
/// names is set or the one set is blank.
pub fn tool(base: &str, default: &str) -> Tool {
    let (names, found) = lookup(base);
    let default_tool = |variable: &str, origin: String| Tool {
        program: OsString::from(default),
        args: Vec::new(),
        variable: variable.to_string(),
        origin,
    };
    let (name, value) = match found {
        Some(found) => found,
        None => {
            let origin = format!("the default: none of {} is set", or_list(&names));
            return default_tool(base, origin);
        }
    };
    match split_command(&value) {
        Some((program, args)) => Tool {
            program,
            args,
            origin: format!("from {}={}", name, value.to_string_lossy()),
            variable: name,
        },
        None => default_tool(&name, format!("the default: {} is blank", name)),
    }
}

/// The flags named by `base` (`CXXFLAGS`), split at whitespace.
pub fn flags(base: &str) -> Vec<OsString> {
    match lookup(base).1 {
        None => Vec::new(),
        Some((name, value)) => match value.into_string() {
            Ok(text) => text.split_whitespace().map(OsString::from).collect(),
            Err(_) => fail(format!("{} is not valid UTF-8", name)),
        },
    }
}

/// Fails the build, once and before any unit is compiled, when the compiler
/// does not run: otherwise every unit would fail alike, each with its own
/// copy of the message.
pub fn check_compiler(cxx: &Tool) {
    let output = cxx.command().arg("--version").stdin(Stdio::null()).output();
    let problem = match output {
        Ok(output) if output.status.success() => return,
        Ok(output) => format!(
            "`{} --version` failed ({}):\n{}{}",
            cxx,
            output.status,
            String::from_utf8_lossy(&output.stderr),
            String::from_utf8_lossy(&output.stdout)
        ),
        Err(e) => e.to_string(),
    };
    fail(format!(
        "cannot run the C++ compiler {}: {}\n\
         tolvar-derive compiles its C++ core with a C++17 compiler that \
         takes GCC-style flags, GCC or Clang. Install one (on Debian or \
         Ubuntu: `apt-get install g++`), or set {var} to one, as in \
         {var}=clang++.",
        cxx.describe(),
        problem.trim_end(),
        var = cxx.variable()
    ))
}

/// Ends the build script with `message` and no backtrace: what cargo shows
/// the user under the script's stderr.
pub fn fail(message: String) -> ! {
    eprintln!("error: {}", message);
    std::process::exit(1)
}

/// The names `base` is read by, in order: `CXX_x86_64-unknown-linux-gnu`,
/// `CXX_x86_64_unknown_linux_gnu`, `HOST_CXX`, `CXX`.
fn names(base: &str) -> Vec<String> {
    let target = env::var("TARGET")
        .or_else(|_| env::var("HOST"))
        .unwrap_or_default();
    let mut names = Vec::new();
    if !target.is_empty() {
        names.push(format!("{}_{}", base, target));
        names.push(format!("{}_{}", base, target.replace('-', "_")));
    }
    names.push(format!("HOST_{}", base));
    names.push(base.to_string());
    names
}

/// All names of `base`, and the first one set with its value. Cargo reruns
/// the build when any name read changes.
fn lookup(base: &str) -> (Vec<String>, Option<(String, OsString)>) {
    let names = names(base);
    for name in &names {
        println!("cargo:rerun-if-env-changed={}", name);
        if let Some(value) = env::var_os(name) {
            return (names.clone(), Some((name.clone(), value)));
        }
    }
    (names, None)
}

/// A tool's value read as `cc` reads it: a path that exists is the program,
/// spaces and all; otherwise the first word is the program and the others
/// are its first arguments. None for a blank value.
fn split_command(value: &OsStr) -> Option<(OsString, Vec<OsString>)> {
    if Path::new(value).exists() {
        return Some((value.to_os_string(), Vec::new()));
    }
    let text = match value.to_str() {
        Some(text) => text,
        None => return Some((value.to_os_string(), Vec::new())),
    };
    let mut words = text.split_whitespace().map(OsString::from);
    let program = words.next()?;
    Some((program, words.collect()))
}

/// "A, B or C".
fn or_list(names: &[String]) -> String {
    match names.split_last() {
        Some((last, [])) => last.clone(),
        Some((last, rest)) => format!("{} or {}", rest.join(", "), last),
        None => String::new(),
    }
}
