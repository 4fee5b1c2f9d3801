//! Points the crate at the recorded expansions named by `TOLVAR_FLOOR_DATA`,
//! or at an empty recording so that the crate builds without one, and writes
//! the tables it shares with tolvar-derive from the core's `.def` files.

use std::env;
use std::fs;
use std::path::PathBuf;

#[path = "../../build_tables.rs"]
mod build_tables;

fn main() {
    let manifest_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=../../build_tables.rs");
    build_tables::write_tables(&manifest_dir.join("../../src/core"), &out_dir);

    println!("cargo:rerun-if-env-changed=TOLVAR_FLOOR_DATA");
    let file = match env::var_os("TOLVAR_FLOOR_DATA") {
        Some(path) => {
            let path = PathBuf::from(path);
            println!("cargo:rerun-if-changed={}", path.display());
            path
        }
        None => {
            let empty = out_dir.join("empty.bin");
            fs::write(&empty, []).expect("cannot write the empty recording");
            empty
        }
    };
    println!("cargo:rustc-env=TOLVAR_FLOOR_FILE={}", file.display());
}
