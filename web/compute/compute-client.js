// The page's side of the computation's worker: a worker for each computation, given the core
// compiled once, its reports kept until the program reads them (web_compute_next). A worker is
// made ready ahead of the next computation, so that it starts at once.
var LibraryCompute = {
  $WebCompute__deps: ['$WebDom'],
  $WebCompute__postset: 'setTimeout(function() { WebCompute.prepare(); }, 1000);',
  $WebCompute: {
    running: [null],
    spare: null,
    compiled: null,
    url: function(name) {
      return new URL(name, WebDom.script || location.href).href;
    },
    // The core compiled once for every worker; null where a browser cannot, and then each
    // worker fetches it.
    compile: function() {
      if (WebCompute.compiled) return WebCompute.compiled;
      var url = WebCompute.url('compute.wasm');
      var bytes = function() {
        return fetch(url).then(function(r) { return r.arrayBuffer(); }).then(function(b) {
          return WebAssembly.compile(b);
        });
      };
      var streamed = WebAssembly.compileStreaming ?
          WebAssembly.compileStreaming(fetch(url)).catch(bytes) : bytes();
      WebCompute.compiled = streamed.catch(function() { return null; });
      return WebCompute.compiled;
    },
    spawn: function() {
      var entry = {worker: new Worker(WebCompute.url('compute.js')), inbox: []};
      entry.worker.onmessage = function(event) {
        entry.inbox.push(event.data);
        WebDom.wakeUp();
      };
      entry.worker.onerror = function(event) {
        event.preventDefault();
        entry.inbox.push([4, 0, event.message || 'Error', 0]);
        WebDom.wakeUp();
      };
      WebCompute.compile().then(function(module) {
        try {
          entry.worker.postMessage({module: module});
        } catch (e) {
          entry.worker.postMessage({module: null});
        }
      });
      return entry;
    },
    prepare: function() {
      if (!WebCompute.spare && typeof Worker !== 'undefined') WebCompute.spare = WebCompute.spawn();
    },
  },

  web_compute_start__deps: ['$WebCompute'],
  web_compute_start: function(integrand, lower, upper, accuracy) {
    var entry = WebCompute.spare || WebCompute.spawn();
    WebCompute.spare = null;
    entry.worker.postMessage({task: [integrand, lower, upper, accuracy]});
    WebCompute.running.push(entry);
    return WebCompute.running.length - 1;
  },

  // The next report, 0 when none has come: its numbers in `out`, an error's text in `text`.
  web_compute_next__deps: ['$WebCompute'],
  web_compute_next: function(id, out, text) {
    var entry = WebCompute.running[id];
    var report = entry && entry.inbox.shift();
    if (!report) return 0;
    HEAPF64[out >> 3] = report[1];
    HEAPF64[(out >> 3) + 1] = report[0] === 4 ? 0 : report[2];
    HEAPF64[(out >> 3) + 2] = report[3];
    HEAP32[text >> 2] = report[0] === 4 ? allocateUTF8(String(report[2])) : 0;
    return report[0];
  },

  // Ends the worker, at once, however far it is; the next computation gets a fresh one.
  web_compute_end__deps: ['$WebCompute'],
  web_compute_end: function(id) {
    var entry = WebCompute.running[id];
    if (!entry) return;
    entry.worker.terminate();
    WebCompute.running[id] = null;
    setTimeout(WebCompute.prepare, 0);
  },
};

mergeInto(LibraryManager.library, LibraryCompute);
