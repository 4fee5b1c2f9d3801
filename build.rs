//! Compiles the C++ core under `src/core` into a static library with the
//! system compiler and links it, together with the C++ runtime. Every `.cpp`
//! below `src/core` is part of the library except the unit tests beside the
//! components, `*_test.cpp`.
//!
//! The core's flags are in `src/core/flags.txt`, which the benchmark reads
//! too; the core is always built optimised, whatever cargo's profile.
//!
//! The compiler, further flags and the archiver come from the variables the
//! `cc` crate reads (build_toolchain.rs).
//!
//! It also writes the tables the core and the bridge share, from the core's
//! `.def` files, for the bridge to include (build_tables.rs).

use std::env;
use std::ffi::{OsStr, OsString};
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Output;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

mod build_tables;
mod build_toolchain;

use build_toolchain::{fail, Tool};

const LIBRARY: &str = "tolvar_core";

fn main() {
    let manifest_dir = PathBuf::from(env_os("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env_os("OUT_DIR"));
    let core = manifest_dir.join("src").join("core");

    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=build_tables.rs");
    println!("cargo:rerun-if-changed=build_toolchain.rs");
    build_tables::write_tables(&core, &out_dir);

    let sources = core_sources(&core);
    let cxx = build_toolchain::tool("CXX", "c++");
    let ar = build_toolchain::tool("AR", "ar");
    let mut flags = core_flags(&core);
    flags.extend(build_toolchain::flags("CXXFLAGS"));
    // After the user's flags, so that it wins over any -flto there (as
    // distributions set for package builds): the archive must hold machine
    // code, since rustc links it without the compiler's LTO plugin. Objects
    // of LTO bytecode alone leave the macro library without the core.
    flags.push(OsString::from("-fno-lto"));
    flags.push(OsString::from("-I"));
    flags.push(core.clone().into_os_string());

    let obj_dir = out_dir.join("core");
    fs::create_dir_all(&obj_dir)
        .unwrap_or_else(|e| panic!("cannot create {}: {}", obj_dir.display(), e));
    let units = group_into_units(&core, &sources, jobs(), &obj_dir);
    let objects: Vec<PathBuf> = units.iter().map(|unit| unit.with_extension("o")).collect();

    build_toolchain::check_compiler(&cxx);
    compile_all(&cxx, &flags, &units, &objects);
    archive(&ar, &out_dir.join(format!("lib{}.a", LIBRARY)), &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={}", LIBRARY);
    let runtime = if env::var("CARGO_CFG_TARGET_OS").as_deref() == Ok("macos") {
        "c++"
    } else {
        "stdc++"
    };
    println!("cargo:rustc-link-lib=dylib={}", runtime);
}

fn env_os(name: &str) -> OsString {
    env::var_os(name).unwrap_or_else(|| panic!("cargo did not set {}", name))
}

/// The core's own flags, from `flags.txt`: a `#` starts a comment that runs
/// to the end of the line, and the rest is split at whitespace.
fn core_flags(core: &Path) -> Vec<OsString> {
    let file = core.join("flags.txt");
    println!("cargo:rerun-if-changed=src/core/flags.txt");
    let text = fs::read_to_string(&file)
        .unwrap_or_else(|e| panic!("cannot read {}: {}", file.display(), e));
    text.lines()
        .flat_map(|line| line.split('#').next().unwrap_or("").split_whitespace())
        .map(OsString::from)
        .collect()
}

/// The library's sources, costliest first. Each file the library is built
/// from is watched for changes, one by one: cargo would take a folder to mean
/// everything in it, the unit tests beside the sources included. (A new
/// file is seen once a watched one changes, as one that includes or declares
/// it must.)
fn core_sources(core: &Path) -> Vec<PathBuf> {
    let mut sources = Vec::new();
    let mut folders = vec![core.to_path_buf()];
    while let Some(folder) = folders.pop() {
        let entries = fs::read_dir(&folder)
            .unwrap_or_else(|e| panic!("cannot read {}: {}", folder.display(), e));
        for entry in entries {
            let path = entry
                .unwrap_or_else(|e| panic!("cannot read {}: {}", folder.display(), e))
                .path();
            if path.is_dir() {
                folders.push(path);
                continue;
            }
            let extension = path.extension().and_then(OsStr::to_str).unwrap_or("");
            let stem = path.file_stem().and_then(OsStr::to_str).unwrap_or("");
            // The rule of Cargo.toml's include list: what the package ships
            // under src/core is what the library is built from.
            let is_product = match extension {
                "cpp" => !stem.ends_with("_test"),
                "h" | "inc" | "def" => true,
                _ => false,
            };
            if !is_product {
                continue;
            }
            // Relative to the package root, as cargo resolves it.
            println!("cargo:rerun-if-changed={}", package_path(core, &path));
            if extension == "cpp" {
                sources.push(path);
            }
        }
    }
    // Costliest first: handed out in this order to the group with the least
    // work so far, the sources leave no group to finish long after the rest.
    sources.sort_by_key(|path| (std::cmp::Reverse(cost_estimate(path)), path.clone()));
    sources
}

/// `path` under `core` as `src/core/...`, with forward slashes.
fn package_path(core: &Path, path: &Path) -> String {
    format!("src/core/{}", core_relative(core, path))
}

/// `path` relative to `core`, with forward slashes, as an `#include` names it.
fn core_relative(core: &Path, path: &Path) -> String {
    let relative = path
        .strip_prefix(core)
        .expect("the walk stays under src/core");
    let parts: Vec<_> = relative
        .components()
        .map(|part| part.as_os_str().to_string_lossy())
        .collect();
    parts.join("/")
}

/// How long a source takes to compile beyond the headers its group shares,
/// roughly: its lines of code. (Byte counts rank some small files with heavy
/// instantiations too low, and header sizes weigh what a group reads once.)
fn cost_estimate(source: &Path) -> u64 {
    let text = fs::read_to_string(source).unwrap_or_default();
    text.lines()
        .map(str::trim)
        .filter(|line| !line.is_empty() && !line.starts_with("//"))
        .count() as u64
}

/// As many jobs as cargo allows.
fn jobs() -> usize {
    env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .max(1)
}

/// Groups the sources, costliest first, into one translation unit per job,
/// each a file of `#include`s: most of a source's compile time goes into the
/// standard headers it includes, which a group reads once. Each source goes
/// to the group with the least cost so far, so the groups end together.
fn group_into_units(core: &Path, sources: &[PathBuf], jobs: usize, dir: &Path) -> Vec<PathBuf> {
    let count = jobs.min(sources.len()).max(1);
    let mut groups: Vec<(u64, String)> = vec![(0, String::new()); count];
    for source in sources {
        let lightest = groups
            .iter_mut()
            .min_by_key(|(cost, _)| *cost)
            .expect("there is at least one group");
        lightest.0 += cost_estimate(source);
        lightest.1 += &format!("#include \"{}\"\n", core_relative(core, source));
    }
    groups
        .iter()
        .enumerate()
        .map(|(i, (_, text))| {
            let unit = dir.join(format!("unit{}.cpp", i));
            fs::write(&unit, text)
                .unwrap_or_else(|e| panic!("cannot write {}: {}", unit.display(), e));
            unit
        })
        .collect()
}

/// Compiles the units, one thread each, and fails the build with every
/// failing unit's diagnostics.
fn compile_all(cxx: &Tool, flags: &[OsString], sources: &[PathBuf], objects: &[PathBuf]) {
    let jobs = sources.len().max(1);
    let next = AtomicUsize::new(0);
    let failures: Vec<String> = thread::scope(|scope| {
        let workers: Vec<_> = (0..jobs)
            .map(|_| {
                scope.spawn(|| {
                    let mut failures = Vec::new();
                    loop {
                        let i = next.fetch_add(1, Ordering::Relaxed);
                        if i >= sources.len() {
                            return failures;
                        }
                        if let Err(message) = compile(cxx, flags, &sources[i], &objects[i]) {
                            failures.push(message);
                        }
                    }
                })
            })
            .collect();
        workers
            .into_iter()
            .flat_map(|worker| worker.join().expect("a compile thread panicked"))
            .collect()
    });
    if !failures.is_empty() {
        for message in &failures {
            eprintln!("{}", message);
        }
        fail(format!(
            "failed to compile the C++ core with `{}` ({} of {} files failed; \
             the compiler's messages are above)",
            cxx,
            failures.len(),
            sources.len()
        ));
    }
}

fn compile(cxx: &Tool, flags: &[OsString], source: &Path, object: &Path) -> Result<(), String> {
    let output = cxx
        .command()
        .args(flags)
        .arg("-c")
        .arg(source)
        .arg("-o")
        .arg(object)
        .output()
        .map_err(|e| format!("cannot run the C++ compiler {}: {}", cxx.describe(), e))?;
    if output.status.success() {
        return Ok(());
    }
    Err(format!(
        "error compiling {} ({}):\n{}",
        source.display(),
        output.status,
        diagnostics(&output)
    ))
}

fn diagnostics(output: &Output) -> String {
    let mut text = String::from_utf8_lossy(&output.stderr).into_owned();
    text.push_str(&String::from_utf8_lossy(&output.stdout));
    text
}

fn archive(ar: &Tool, library: &Path, objects: &[PathBuf]) {
    // `ar` adds to an existing archive, so a removed source would linger.
    match fs::remove_file(library) {
        Ok(()) => {}
        Err(e) if e.kind() == std::io::ErrorKind::NotFound => {}
        Err(e) => panic!("cannot remove {}: {}", library.display(), e),
    }
    let output = ar
        .command()
        .arg("crs")
        .arg(library)
        .args(objects)
        .output()
        .unwrap_or_else(|e| {
            fail(format!(
                "cannot run the archiver {}: {}\n\
                 Install binutils (on Debian or Ubuntu: `apt-get install \
                 binutils`), or set {var} to an archiver, as in {var}=llvm-ar.",
                ar.describe(),
                e,
                var = ar.variable()
            ))
        });
    if !output.status.success() {
        eprintln!("{}", diagnostics(&output));
        fail(format!(
            "failed to archive the C++ core with `{}` ({})",
            ar, output.status
        ));
    }
}
