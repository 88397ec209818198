// The worker's side (ahead of the core's script, compute.js): the page first sends the core
// compiled, then one computation, [integrand, lower, upper, accuracy]; the core posts its
// reports (ComputeWorker.cpp). Without a compiled core the worker fetches compute.wasm itself.
var computeStart = (function() {
  var compiled = null;
  var task = null;
  var ready = false;
  var run = function() {
    if (!ready || !task) return;
    var t = task;
    task = null;
    Module['_compute_run'](t[0], t[1], t[2], t[3]);
  };
  self.onmessage = function(event) {
    var data = event.data;
    if ('module' in data) compiled.resolve(data.module);
    if (data.task) {
      task = data.task;
      run();
    }
  };
  var waiting = new Promise(function(resolve) { compiled = {resolve: resolve}; });
  Module['instantiateWasm'] = function(imports, receive) {
    waiting
        .then(function(module) {
          if (module) return WebAssembly.instantiate(module, imports);
          return fetch('compute.wasm')
              .then(function(response) { return response.arrayBuffer(); })
              .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); })
              .then(function(made) { return made.instance; });
        })
        .then(function(instance) { receive(instance); })
        .catch(function(error) { postMessage([4, 0, String(error), 0]); });
    return {};
  };
  Module['onRuntimeInitialized'] = function() {
    ready = true;
    run();
  };
  return run;
})();
