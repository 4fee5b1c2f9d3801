//! Cases compiled by rustc against the derives built for this test run:
//! the compile-fail cases of `tests/ui` (`ui.rs`), and definitions nested as
//! deep as rustc itself takes them (`deep.rs`).

mod deep;
mod json;
mod ui;

use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Once;
use std::time::SystemTime;

use json::Json;

/// Derives of the same names that expand to nothing.
const INERT_DERIVES: &str = r#"
extern crate proc_macro;
use proc_macro::TokenStream;

#[proc_macro_derive(HasInterner, attributes(has_interner))]
pub fn has_interner(_: TokenStream) -> TokenStream { TokenStream::new() }
#[proc_macro_derive(Visit, attributes(has_interner))]
pub fn visit(_: TokenStream) -> TokenStream { TokenStream::new() }
#[proc_macro_derive(SuperVisit, attributes(has_interner))]
pub fn super_visit(_: TokenStream) -> TokenStream { TokenStream::new() }
#[proc_macro_derive(Fold, attributes(has_interner))]
pub fn fold(_: TokenStream) -> TokenStream { TokenStream::new() }
#[proc_macro_derive(Zip, attributes(has_interner))]
pub fn zip(_: TokenStream) -> TokenStream { TokenStream::new() }
"#;

/// rustc, the derives built for this test run, and derives of the same names
/// that expand to nothing.
pub struct Toolchain {
    rustc: OsString,
    deps: PathBuf,
    derives: PathBuf,
    inert_derives: PathBuf,
    fixture: PathBuf,
    scratch: PathBuf,
}

/// What rustc made of a case.
pub struct Outcome {
    pub failed: bool,
    pub diagnostics: Vec<Json>,
    pub stderr: String,
}

/// How far rustc takes a case.
#[derive(Clone, Copy)]
pub enum Stage {
    /// Through type checking, as `cargo check` does.
    Check,
    /// Parsing and macro expansion only: the expanded crate is printed and
    /// nothing is checked, so a case may nest deeper than rustc's later
    /// passes take. This needs `-Z`, allowed here by `RUSTC_BOOTSTRAP`.
    Expand,
}

impl Toolchain {
    pub fn find() -> Toolchain {
        let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
        let exe = std::env::current_exe().expect("the test binary's path");
        let deps = exe.parent().expect("the deps directory").to_path_buf();
        let derives = newest(
            &deps,
            &format!("{}tolvar_derive-", std::env::consts::DLL_PREFIX),
            std::env::consts::DLL_SUFFIX,
        );
        let fixture = newest(&deps, "libtolvar_ir-", ".rlib");
        // The tests run at once, each in a directory of its own below one
        // that the first of them empties.
        static EMPTIED: Once = Once::new();
        static NEXT: AtomicUsize = AtomicUsize::new(0);
        let all = deps
            .parent()
            .expect("the profile directory")
            .join("through-rustc");
        EMPTIED.call_once(|| {
            let _ = fs::remove_dir_all(&all);
        });
        let scratch = all.join(NEXT.fetch_add(1, Ordering::Relaxed).to_string());
        fs::create_dir_all(&scratch).expect("a scratch directory");
        let inert_derives = build_inert_derives(&rustc, &scratch);
        Toolchain {
            rustc,
            deps,
            derives,
            inert_derives,
            fixture,
            scratch,
        }
    }

    /// Compiles `case` against `derives` (the real ones or the inert ones).
    pub fn compile(&self, case: &Path, derives: &Path, stage: Stage) -> Outcome {
        let stem = case.file_stem().unwrap().to_str().unwrap();
        let mut extern_derives = OsString::from("tolvar_derive=");
        extern_derives.push(derives);
        let mut extern_fixture = OsString::from("tolvar_ir=");
        extern_fixture.push(&self.fixture);
        let mut deps = OsString::from("dependency=");
        deps.push(&self.deps);
        let mut command = Command::new(&self.rustc);
        command
            .args(["--edition", "2021", "--crate-type", "lib"])
            .args(["--error-format", "json"])
            .args(["--crate-name", &stem.replace('-', "_")])
            .arg("--extern")
            .arg(extern_derives)
            .arg("--extern")
            .arg(extern_fixture)
            .arg("-L")
            .arg(deps);
        match stage {
            Stage::Check => command
                .args(["--emit", "metadata", "-o"])
                .arg(self.scratch.join(format!("{}.rmeta", stem))),
            Stage::Expand => command
                .env("RUSTC_BOOTSTRAP", "1")
                .args(["-Z", "unpretty=expanded", "-o"])
                .arg(self.scratch.join(format!("{}.expanded.rs", stem))),
        };
        let output = command.arg(case).output().expect("rustc runs");
        let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
        let diagnostics = stderr.lines().filter_map(json::parse).collect();
        Outcome {
            failed: !output.status.success(),
            diagnostics,
            stderr,
        }
    }

    /// Where a test may write its cases.
    pub fn scratch(&self) -> &Path {
        &self.scratch
    }

    pub fn derives(&self) -> &Path {
        &self.derives
    }

    pub fn inert_derives(&self) -> &Path {
        &self.inert_derives
    }
}

/// The most recently built file in `dir` named `prefix…suffix`: cargo leaves
/// older builds of the same crate beside the current one.
fn newest(dir: &Path, prefix: &str, suffix: &str) -> PathBuf {
    let mut best: Option<(SystemTime, PathBuf)> = None;
    for entry in fs::read_dir(dir).expect("the deps directory lists") {
        let entry = entry.unwrap();
        let name = entry.file_name().to_string_lossy().into_owned();
        if !name.starts_with(prefix) || !name.ends_with(suffix) {
            continue;
        }
        let modified = entry.metadata().unwrap().modified().unwrap();
        if best.as_ref().map_or(true, |(time, _)| modified > *time) {
            best = Some((modified, entry.path()));
        }
    }
    match best {
        Some((_, path)) => path,
        None => panic!("no {}*{} in {}", prefix, suffix, dir.display()),
    }
}

fn build_inert_derives(rustc: &OsString, scratch: &Path) -> PathBuf {
    let source = scratch.join("inert_derives.rs");
    fs::write(&source, INERT_DERIVES).unwrap();
    let library = scratch.join(format!(
        "{}tolvar_derive{}",
        std::env::consts::DLL_PREFIX,
        std::env::consts::DLL_SUFFIX
    ));
    let output = Command::new(rustc)
        .args(["--edition", "2021", "--crate-type", "proc-macro"])
        .args(["--crate-name", "tolvar_derive", "-o"])
        .arg(&library)
        .arg(&source)
        .output()
        .expect("rustc runs");
    assert!(
        output.status.success(),
        "building the inert derives failed:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
    library
}
